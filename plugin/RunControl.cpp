/*
 * Wraps a Windows critical section together with the run's atomic flags. Begin and End bracket a
 * run. Post leaves Config's result and settings. Take hands them over exactly once to the thread
 * that renders.
 */
#include "plugin/RunControl.h"

RunControl g_Run;

RunControl::RunControl() { InitializeCriticalSection(&guard_); }

RunControl::~RunControl() { DeleteCriticalSection(&guard_); }

void RunControl::Lock() { EnterCriticalSection(&guard_); }

bool RunControl::TryLock() { return TryEnterCriticalSection(&guard_) != 0; }

void RunControl::Unlock() { LeaveCriticalSection(&guard_); }

void RunControl::Begin() {
    // The renderer is cleared before active is published with release, so a reader that sees the
    // run active never reads a thread left over from an earlier run.
    renderer_.store(0, std::memory_order_relaxed);
    active_.store(true, std::memory_order_release);
}

void RunControl::End() {
    active_.store(false, std::memory_order_release);
    renderer_.store(0, std::memory_order_relaxed);
    pending_.store(DialogResult::kNone, std::memory_order_release);
}

void RunControl::Post(DialogResult result, const PLUGINCFG& settings) {
    settings_ = settings;
    const DialogResult waiting = pending_.load(std::memory_order_relaxed);
    // An applied result already waiting is never downgraded: a cancel that follows an apply still
    // restarts the run, but with the cancel's settings.
    pending_.store(waiting == DialogResult::kApplied ? waiting : result, std::memory_order_release);
}

DialogResult RunControl::Take(PLUGINCFG& settings) {
    const DialogResult result = pending_.exchange(DialogResult::kNone, std::memory_order_acq_rel);
    if (result != DialogResult::kNone) settings = settings_;
    return result;
}

const PLUGINCFG* RunControl::Pending() const {
    return pending_.load(std::memory_order_relaxed) != DialogResult::kNone ? &settings_ : nullptr;
}
