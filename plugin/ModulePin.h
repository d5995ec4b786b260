#pragma once
// The run's own reference to this DLL, from Init to Quit. While a run is active the DLL stays
// loaded whatever the host does: a host that frees the DLL without Quit leaves it loaded, with
// its run (docs/DESIGN.md, "An unload without Quit"), so no code of a run (the player timer's
// thread, the lights' driver links) can ever outlive the DLL, and nothing needs the loader
// lock's forbidden calls to stop it. Quit gives the reference back; the host's own reference
// keeps the DLL loaded until Quit has returned.

// Takes the reference, once however often Init comes.
void PinModule();
// Gives it back (nothing when none is held). The last thing Quit does.
void UnpinModule();
