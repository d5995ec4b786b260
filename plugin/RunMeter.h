#pragma once
// The meter of a run (meter/Meter.h) and what it takes from the live settings: the gain, the
// auto gain, the response and the delay, and each enabled slot's channel and band. Every frame
// it measures the host's rows and hands each enabled slot's value to what the meter holds
// until the next update (MeterHold.h). With every meter key at its default each value is the
// one the original meter took: the channel's peak of the frame.
//
// Two moments differ from a frame of music when the meter carries the music into later
// frames (a response other than Original, or a delay):
// - rows on the zero line (Winamp's last frame when the music stops, after which it calls no
//   more) give every light 0: the lights must not stay lit at what the response or the delay
//   still held;
// - a stopped track (the host repeats its last rows, MusicWatch.h) is measured as silence,
//   frame by frame, so the lights go dark through the response and the delay.
// The run's threads only.
#include "meter/Meter.h"
#include "meter/ZoneColour.h"
#include "sdk/WinampVis.h"
#include "settings/PluginCfg.h"

static_assert(kMeterLights == kDeviceSlots, "one meter light for each slot");

extern Meter g_Meter;

// The meter's settings that `cfg` asks for: a slot that is disabled, or whose channel is no
// channel (Disable, a code outside the list), has no channel.
MeterSettings MeterSettingsOf(const PLUGINCFG& cfg);

// A run starts: the meter afresh for the live settings.
void StartMeter();
// Before each frame: the live settings may have changed without a restart (a cancelled
// dialog's reload); the meter starts afresh only when what it takes from them changed.
void FollowMeterSettings();

// Whether the meter feeds slot `slot`'s light: the slot is enabled and its channel is one.
bool MeterFeeds(int slot);

// Whether the meter carries a frame's music into later frames (a response or a delay).
bool MeterRemembers();

// One frame of music at `nowMs` of the frame path's clock. True when its rows are the first on
// the zero line after rows that were not (Winamp's last frame when the music stops): whatever
// the meter, every light it feeds then holds 0 alone, and the lights are to be set at once,
// at the module's pace or not, since no frame may follow.
bool MeasureFrame(const winampVisModule& module, double nowMs);

// One frame of a stopped track at `nowMs`, measured as silence; true when every light the
// meter feeds shows 0 (dark).
bool MeasureSilence(double nowMs);

// The colour slot `slot`'s light shows at `level` (0..100, before the decay): its zone colour
// key resolved, "level" to the colour of that level; the user's own for a key that is none.
ZoneColour SlotColourAt(int slot, int level);
