#pragma once
// Continues a short stretch of audio past both its ends as the stretch itself would go on: a
// linear predictor (each sample a weighted sum of the samples before it) fitted to the stretch
// by Burg's method, which fits forward and backward prediction together and always gives a
// stable predictor. A sine goes on as the same sine, a mix of them as the same mix, so a
// filter run over the continued stretch starts no false tone at the stretch's ends.
#include "sdk/Waveform.h"

class LinearPredictor {
public:
    static constexpr int kOrder = 8;
    static constexpr int kLongestStretch = kWaveformSamples;

    // Writes `block`: `pad` samples that run up to samples[0], then samples[0..count), then
    // `pad` samples that follow samples[count - 1]. count is 2..kLongestStretch (a shorter
    // stretch is continued by its own first or last sample). Every continued sample stays in
    // the range of signed 8-bit samples, -128..127.
    void Continue(const double* samples, int count, int pad, double* block);

private:
    struct Sums {
        double cross, power;
    };
    void Fit(const double* samples, int count);
    Sums SumErrors(int used) const;

    double m_Weights[kOrder + 1] = {};  // sample n = sum of m_Weights[k] * sample n - k, k = 1..kOrder
    double m_Forward[kLongestStretch] = {};
    double m_Backward[kLongestStretch] = {};
};
