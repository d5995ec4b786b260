// The delay ring of one light.
#include "meter/DelayRing.h"

#include "meter/MeterSettings.h"

static_assert(DelayRing::kLongestDelayMs >= kDelayMsMax, "the ring holds the longest delay at any frame rate");

namespace {

// Whether time `a` is at or before time `b` on the meter's wrapping clock.
bool AtOrBefore(uint32_t a, uint32_t b) { return b - a < 0x80000000u; }

}  // namespace

double DelayRing::Step(double value, uint32_t now, uint32_t delayMs) {
    Record(value, now);
    const uint32_t shownAt = now - (delayMs < kLongestDelayMs ? delayMs : kLongestDelayMs);
    // Entries before the newest one at or before shownAt are never asked for again: the
    // meter's time only moves forward.
    while (m_Count > 1 && AtOrBefore(At(1).time, shownAt)) {
        m_Oldest = (m_Oldest + 1) % kEntries;
        --m_Count;
    }
    return AtOrBefore(At(0).time, shownAt) ? At(0).value : kNothingYet;
}

void DelayRing::Record(double value, uint32_t now) {
    if (m_Count > 0) {
        Entry& newest = m_Entries[(m_Oldest + m_Count - 1) % kEntries];
        if (now - newest.time < kStepMs) {
            if (value > newest.value) newest.value = value;
            return;
        }
    }
    if (m_Count == kEntries) {  // full: the oldest entry is older than any delay asks for
        m_Oldest = (m_Oldest + 1) % kEntries;
        --m_Count;
    }
    m_Entries[(m_Oldest + m_Count) % kEntries] = {now, value};
    ++m_Count;
}
