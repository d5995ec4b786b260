#pragma once
// The clock of the frame path, in milliseconds with their fractions: how long the music has
// repeated itself, when the lights were last set, and the meter's time constants are all
// timed on it, never by counting frames (hosts call Render at rates of their own). It is the
// fine clock unless a test puts a clock of its own in place, so that timing can be checked
// without sleeping.

using RenderClockFn = double (*)();

// Milliseconds since a moment of the clock's choosing; only differences mean anything.
double RenderClockNow();

// Puts `clock` in place (null restores the fine clock) and returns the clock it replaced.
RenderClockFn SetRenderClock(RenderClockFn clock);
