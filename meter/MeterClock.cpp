// The meter's time: forward steps from the caller's wrapping millisecond clock.
#include "meter/MeterClock.h"

uint32_t MeterClock::Advance(uint32_t clockMs) {
    const uint32_t difference = clockMs - m_LastClock;  // modulo 2^32: right across a wrap
    const bool first = !m_Started;
    m_Started = true;
    m_LastClock = clockMs;
    if (first || difference >= 0x80000000u) return 0;
    const uint32_t step = difference < kLongestStepMs ? difference : kLongestStepMs;
    m_Now += step;
    return step;
}
