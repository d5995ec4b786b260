// One light's meter.
#include "meter/LightMeter.h"

#include "meter/SteppedTable.h"

void LightMeter::Configure(const MeterSettings& settings) {
    m_GainFactor = GainFactor(settings.gainDb);
    m_AutoGainOn = settings.autoGain != 0;
    m_Responds = settings.response != kResponseOriginal;
    m_DelayMs = settings.delayMs;
    m_AutoGain.Reset();
    m_Response.Configure(settings.response);
    m_Delay.Reset();
}

int LightMeter::Step(double peak, double now, double elapsedMs) {
    // A peak below the zero line is no output at once; the responses that hold a level over
    // time take it as 0.
    double value = peak < 0 && m_Responds ? 0 : peak;
    double factor = m_GainFactor;
    if (m_AutoGainOn) factor *= m_AutoGain.Step(value, m_GainFactor, elapsedMs);
    value = ApplyGain(value, factor);
    value = m_Response.Step(value, elapsedMs);
    if (m_DelayMs > 0) value = m_Delay.Step(value, now, m_DelayMs);
    if (!(value >= 0)) return kNoOutput;  // negative (or not a number)
    const int d = static_cast<int>(value + 0.5);
    return d < kFullScale ? d : kFullScale;
}
