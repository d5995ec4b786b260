#include "plugin/UpdatePace.h"

void UpdatePace::Start(double periodMs) {
    period_ = periodMs > 0 ? periodMs : 0;
    const double half = period_ / 2;
    tolerance_ = half < kCoarseTickMs ? half : kCoarseTickMs;
    Restart();
}

void UpdatePace::Restart() { started_ = false; }

bool UpdatePace::Due(double nowMs) {
    // The first frame of a run, a module without a period, and a clock that went back (a
    // clock put in place by a test) all update at once and start the grid from here.
    if (!started_ || period_ <= 0 || nowMs < last_) {
        started_ = true;
        last_ = nowMs;
        next_ = nowMs + period_;
        return true;
    }
    if (nowMs - last_ < period_ - tolerance_ || nowMs < next_ - tolerance_) return false;
    // Near the grid's point the grid moves on by one period, so the average stays one update
    // per period; a frame well past it (the host is slower than the module, or paused) starts
    // the grid anew from here, so no burst of updates follows to catch up.
    next_ = nowMs - next_ < tolerance_ ? next_ + period_ : nowMs + period_;
    last_ = nowMs;
    return true;
}
