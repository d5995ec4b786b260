#pragma once
// What a light showed a fixed time ago: a fixed ring of (time, value) entries, no allocation.
class DelayRing {
public:
    // The value Step returns before anything that old was recorded: no output.
    static constexpr double kNothingYet = -1.0;
    // Entries are at least this far apart. When frames come faster, a frame within this
    // time of the newest entry is folded into it: the entry keeps its time and takes the
    // larger value, so no peak is lost, a rise shows at most this much early and a fall at
    // most this much late.
    static constexpr double kStepMs = 4;
    static constexpr int kEntries = 128;

    void Reset() { m_Count = 0; }

    // Records `value` (a negative value means no output) at the meter's time `now` and
    // returns the value recorded `delayMs` before it: that of the newest entry at or before
    // now - delayMs, or kNothingYet. `now` never goes back; a delay longer than the ring
    // holds at any frame rate counts as kLongestDelayMs.
    double Step(double value, double now, double delayMs);

    // A full ring spans at least this long, whatever the frame rate.
    static constexpr double kLongestDelayMs = (kEntries - 1) * kStepMs;

private:
    struct Entry {
        double time;
        double value;
    };
    const Entry& At(int index) const { return m_Entries[(m_Oldest + index) % kEntries]; }
    void Record(double value, double now);

    Entry m_Entries[kEntries] = {};
    int m_Oldest = 0;
    int m_Count = 0;
};
