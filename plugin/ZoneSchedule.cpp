/*
 * Keeps, for each GPU key, when its zones were last set, and for each slot one level waiting for
 * its GPU's gap. Offer either lets a slot send now or parks its level. TakeDue and TakeWaiting
 * release a parked level. Sent books each set so that WaitMs can time the next one.
 */
#include "plugin/ZoneSchedule.h"

int ZoneSchedule::IndexOf(uint64_t gpu) const {
    for (int i = 0; i < setCount_; ++i)
        if (sets_[i].gpu == gpu) return i;
    return -1;
}

double ZoneSchedule::WaitMs(uint64_t gpu, double nowMs) const {
    const int last = IndexOf(gpu);
    // A GPU with no booked set waits for nothing.
    if (last < 0) return 0;
    const double since = nowMs - sets_[last].atMs;
    // A clock that went back (a test's) counts as the gap having passed.
    if (since < 0 || since >= gap_) return 0;
    // With a 30 ms gap and a set at 100, a query at 112 waits 18 ms.
    return gap_ - since;
}

void ZoneSchedule::Sent(uint64_t gpu, double nowMs) {
    int entry = IndexOf(gpu);
    // A new GPU takes the next free entry; once all kGpus are used, the entry with the lowest
    // booking order is reused.
    if (entry < 0 && setCount_ < kGpus) entry = setCount_++;
    if (entry < 0) {
        entry = 0;
        for (int i = 1; i < kGpus; ++i)
            if (sets_[i].order < sets_[entry].order) entry = i;
    }
    sets_[entry] = {gpu, nowMs, ++booked_};
}

bool ZoneSchedule::Offer(int slot, uint64_t gpu, unsigned level, double nowMs) {
    WaitingSet& waiting = waiting_[slot];
    if (WaitMs(gpu, nowMs) <= 0) {
        waiting.waiting = false;
        return true;
    }
    waiting = {true, gpu, level};
    return false;
}

bool ZoneSchedule::TakeDue(int slot, double nowMs, unsigned& level, uint64_t& gpu) {
    const WaitingSet& waiting = waiting_[slot];
    if (!waiting.waiting || WaitMs(waiting.gpu, nowMs) > 0) return false;
    return TakeWaiting(slot, level, gpu);
}

bool ZoneSchedule::TakeWaiting(int slot, unsigned& level, uint64_t& gpu) {
    WaitingSet& waiting = waiting_[slot];
    if (!waiting.waiting) return false;
    level = waiting.level;
    gpu = waiting.gpu;
    waiting.waiting = false;
    return true;
}

void ZoneSchedule::DropWaiting() {
    for (WaitingSet& waiting : waiting_) waiting.waiting = false;
}
