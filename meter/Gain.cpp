// The user's gain and the automatic gain.
#include "meter/Gain.h"

#include <cmath>

#include "meter/SteppedTable.h"

double GainFactor(double gainDb) { return gainDb == 0 ? 1.0 : std::pow(10.0, gainDb / 20.0); }

double ApplyGain(double peak, double factor) {
    const double scaled = peak * factor;
    return scaled > kFullScale ? kFullScale : scaled;
}

double AutoGain::Step(double peak, double userFactor, double elapsedMs) {
    Age(elapsedMs);
    const bool silent = !(peak > kSilencePeak);
    if (!silent && peak > m_Loudest[m_Bucket]) m_Loudest[m_Bucket] = peak;

    const double target = TargetDb(userFactor);
    if (target <= m_GainDb)
        m_GainDb = target;  // louder music: down at once
    else
        m_GainDb += (target - m_GainDb) * (1.0 - std::exp(-elapsedMs / kRiseTauMs));
    return silent ? 1.0 : GainFactor(m_GainDb);
}

// Moves the window on: each full quarter second that passed starts a new, empty bucket.
void AutoGain::Age(double elapsedMs) {
    double age = m_BucketAgeMs + (elapsedMs < kWindowMs ? elapsedMs : kWindowMs);
    for (; age >= kBucketMs; age -= kBucketMs) {
        m_Bucket = (m_Bucket + 1) % kBuckets;
        m_Loudest[m_Bucket] = 0;
    }
    m_BucketAgeMs = age;
}

double AutoGain::Loudest() const {
    double loudest = 0;
    for (double peak : m_Loudest) loudest = peak > loudest ? peak : loudest;
    return loudest;
}

// The gain that lifts the window's loudest peak, scaled by the user's gain, to full scale.
double AutoGain::TargetDb(double userFactor) const {
    const double loudest = Loudest();  // 0 when the window held nothing but silence
    if (loudest == 0) return 0;
    const double db = 20.0 * std::log10(kFullScale / (loudest * userFactor));
    return db < 0 ? 0 : (db > kMaxDb ? kMaxDb : db);
}
