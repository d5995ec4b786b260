#pragma once
// The meter's own time, in milliseconds, taken from the clock value the caller passes with
// each frame: every time constant of the meter is measured on it, never in frames.
#include <cstdint>

class MeterClock {
public:
    // A step longer than this counts as this long: a host that paused for minutes leaves the
    // meter as an hour would, and every age the meter keeps stays far below the wrap.
    static constexpr uint32_t kLongestStepMs = 60000;

    // Takes the caller's clock (milliseconds from any origin, wrapping at 2^32 like
    // GetTickCount) and returns the milliseconds since the previous frame: 0 for the first
    // frame and for a clock that went back (a later difference of 2^31 or more).
    uint32_t Advance(uint32_t clockMs);

    // The meter's time after the last Advance: it only moves forward, by the steps Advance
    // returned, and wraps at 2^32 (compare two times by their difference).
    uint32_t Now() const { return m_Now; }

    void Reset() { *this = MeterClock(); }

private:
    bool m_Started = false;
    uint32_t m_LastClock = 0;
    uint32_t m_Now = 0;
};
