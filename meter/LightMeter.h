#pragma once
// The meter of one light: its peak of the frame, through the gain and the auto gain, the
// response and the delay, to the value the stepped table reads.
#include "meter/DelayRing.h"
#include "meter/Gain.h"
#include "meter/MeterSettings.h"
#include "meter/Response.h"

class LightMeter {
public:
    // The value that means no output: the light keeps its brightness this frame.
    static constexpr int kNoOutput = -1;

    // Takes the global settings (already forced into range) and starts afresh.
    void Configure(const MeterSettings& settings);

    // Steps the light to the meter's time `now`, `elapsedMs` after the previous frame, with
    // the light's peak of this frame, and returns the value for the stepped table, 0..127,
    // or kNoOutput. With every setting at its default the value is the peak itself (a
    // negative peak, a row below the zero line, gives no output).
    int Step(double peak, double now, double elapsedMs);

private:
    double m_GainFactor = 1;
    bool m_AutoGainOn = false;
    bool m_Responds = false;  // a response other than Original
    double m_DelayMs = 0;
    AutoGain m_AutoGain;
    Response m_Response;
    DelayRing m_Delay;
};
