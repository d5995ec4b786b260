// The meter's time: forward steps from the caller's millisecond clock.
#include "meter/MeterClock.h"

#include <cmath>

double MeterClock::Advance(double clockMs) {
    if (!std::isfinite(clockMs)) return 0;
    const double step = clockMs - m_LastClock;
    const bool first = !m_Started;
    m_Started = true;
    m_LastClock = clockMs;
    if (first || !(step > 0)) return 0;
    const double taken = step < kLongestStepMs ? step : kLongestStepMs;
    m_Now += taken;
    return taken;
}
