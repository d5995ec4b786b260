#pragma once
// One visualization run's life cycle: the Config, Init and Quit entries that all three
// modules share, the frame that takes what Config handed over, and what a process that ends
// during a run leaves.
#include "sdk/WinampVis.h"

// Runs the settings dialog modally and hands its result to the run (see RunControl.h).
void Config(winampVisModule* module);
// Starts a run on the calling thread; returns 0 in every case.
int Init(winampVisModule* module);
// Ends the run.
void Quit(winampVisModule* module);

// Called by Render on the rendering thread before the frame: restarts the run with the
// settings of an applied dialog, or goes on with those a cancelled one reloaded (nothing when
// the run control's guard is busy; the next frame tries again).
void TakeDialogResult();

// Called when the process ends with a run active (an unload without Quit never ends one: the
// run holds the DLL, plugin/ModulePin.h): the objects that hold the driver's library links
// and the diagnostic socket forget them, so their destructors, which run under the loader
// lock, call no other library.
void LeaveRunToProcessEnd();
