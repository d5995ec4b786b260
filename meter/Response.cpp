// The ballistics of a light's value.
#include "meter/Response.h"

#include <cmath>

#include "meter/MeterSettings.h"

namespace {

// Time constants: 99 % of a step is ln 100 of them, a fall to a tenth ln 10.
const double kVuTauMs = Response::kVuRiseMs / std::log(100.0);
const double kPeakFallTauMs = Response::kPeakFallMs / std::log(10.0);

}  // namespace

void Response::Configure(int response) {
    m_Kind = (response == kResponseVu || response == kResponsePeak) ? response : kResponseOriginal;
    m_Shown = 0;
}

double Response::Step(double value, double elapsedMs) {
    if (m_Kind == kResponseOriginal) return value;
    const double input = value > 0 ? value : 0;
    const double elapsed = elapsedMs;
    if (m_Kind == kResponseVu) {
        m_Shown += (input - m_Shown) * (1.0 - std::exp(-elapsed / kVuTauMs));
    } else {
        const double fallen = m_Shown * std::exp(-elapsed / kPeakFallTauMs);
        m_Shown = input > fallen ? input : fallen;
    }
    return m_Shown;
}
