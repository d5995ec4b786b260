#pragma once
// The clock that player coordination reads: the millisecond count, GetTickCount unless a test
// puts a clock of its own in place, so that waits and the counter's wrap-around can be checked
// without sleeping; and the period of the player timer's ticks, one second unless a test sets
// another (a period of kNoPlayerTicks stops the ticks, so a test makes every tick itself).

using PlayerClockFn = unsigned (*)();

// The current millisecond count, 32-bit, wrapping like GetTickCount.
unsigned PlayerClockNow();

// Puts `clock` in place (null restores GetTickCount) and returns the clock it replaced.
PlayerClockFn SetPlayerClock(PlayerClockFn clock);

constexpr unsigned kPlayerTimerPeriodMs = 1000;
constexpr unsigned kNoPlayerTicks = 0xFFFFFFFFu;

// Milliseconds between two ticks of the player timer.
unsigned PlayerTimerPeriodMs();
// Sets the period for the timers started from now on (0 restores one second) and returns the
// period it replaced.
unsigned SetPlayerTimerPeriod(unsigned ms);
