#pragma once
// The meter's own time, in milliseconds with their fractions, taken from the clock value the
// caller passes with each frame (the frame path's clock, plugin/RenderClock.h): every time
// constant of the meter is measured on it, never in frames.

class MeterClock {
public:
    // A step longer than this counts as this long: a host that paused for minutes leaves the
    // meter as an hour would.
    static constexpr double kLongestStepMs = 60000;

    // Takes the caller's clock (milliseconds from any origin) and returns the milliseconds
    // since the previous frame, 0..kLongestStepMs: 0 for the first frame, for a clock that
    // went back, and for a value that is not a finite number (which is then ignored).
    double Advance(double clockMs);

    // The meter's time after the last Advance, from 0 at the first frame: it only moves
    // forward, by the steps Advance returned.
    double Now() const { return m_Now; }

    void Reset() { *this = MeterClock(); }

private:
    bool m_Started = false;
    double m_LastClock = 0;
    double m_Now = 0;
};
