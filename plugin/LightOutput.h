#pragma once
// What reaches the lights of a run: an update's levels, the zone sets that waited out their
// GPU's gap, and the end of the run, where the last levels and the user's own lighting go back.
// The run's threads only (Init, Render, Quit and the restart come in order).

// One update: each enabled slot whose light opened gets the loudest value the meter held
// since the last update (MeterHold.h), mapped through the stepped table, and the meter starts
// over. A light whose every set counts gets the level, then the level over the decay; the
// zones (a spaced light, gpu/Light.h) get one set, the level over the decay, when their GPU's
// gap allows, else it waits (ZoneSchedule.h). The diagnostic path gets its two requests.
void SetLights();

// The music has stopped: every light that a frame sets is left as a silent frame leaves it, at
// level 0, at once whatever the pace (a zone light when its gap allows); the meter and the
// pace start over, so the music that comes back sets the lights at once.
void SetLightsDark();

// Sends the zone levels whose GPU's gap has passed. Every frame; never waits.
void SendWaitingZoneSets();

// The end of the lights' part of a run: every zone level still waiting is set, then every
// light gives the user's lighting back, each zone set waiting out its GPU's gap first.
void GiveLightsBack();
