// The delay ring of one light.
#include "meter/DelayRing.h"

#include "meter/MeterSettings.h"

static_assert(DelayRing::kLongestDelayMs >= kDelayMsMax, "the ring holds the longest delay at any frame rate");

double DelayRing::Step(double value, double now, double delayMs) {
    Record(value, now);
    const double shownAt = now - (delayMs < kLongestDelayMs ? delayMs : kLongestDelayMs);
    // Entries before the newest one at or before shownAt are never asked for again: the
    // meter's time only moves forward.
    while (m_Count > 1 && At(1).time <= shownAt) {
        m_Oldest = (m_Oldest + 1) % kEntries;
        --m_Count;
    }
    return At(0).time <= shownAt ? At(0).value : kNothingYet;
}

void DelayRing::Record(double value, double now) {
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
