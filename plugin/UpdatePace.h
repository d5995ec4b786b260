#pragma once
// The pace at which a run sets its lights: at most once per delayMs of the module that was
// started, however often the host calls Render. Winamp calls Render, then sleeps delayMs;
// other hosts call it from a decoder thread for every chunk (about 77 times a second) or on a
// clock of their own. A frame that comes sooner than the module's pace only feeds the meter
// (MeterHold.h); the frame that is due sets the lights.
//
// The decision is timed on a clock in milliseconds (Render's clock, plugin/RenderClock.h),
// never by counting frames, with a tolerance: a sleep of delayMs may end up to one tick of a
// coarse system timer early (15.6 ms), and Winamp's own pace must never lose an update to
// that. The updates keep to the module's grid (one every delayMs on average, whatever the
// host's frame rate), and two updates are never closer than delayMs less the tolerance. A host
// slower than the module gets an update on every frame.
//
// Pure logic, free of the platform's headers.

class UpdatePace {
public:
    // The tolerance: one tick of a coarse system timer, and at most half the module's period.
    static constexpr double kCoarseTickMs = 16.0;

    // A run of a module whose frames are `periodMs` apart (its delayMs, remembered at Init);
    // 0 or less sets the lights on every frame. The run's first frame is always due.
    void Start(double periodMs);
    // The same period again: a restart of the run (its first frame is due).
    void Restart();

    // Whether the frame at `nowMs` sets the lights; when it does, the update is booked.
    bool Due(double nowMs);

    double PeriodMs() const { return period_; }
    double ToleranceMs() const { return tolerance_; }

private:
    double period_ = 0;
    double tolerance_ = 0;
    bool started_ = false;  // an update was made in this run
    double last_ = 0;       // when the last update was made
    double next_ = 0;       // when the next one is due, on the module's grid
};
