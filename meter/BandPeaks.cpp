// The peaks of the frequency bands of a frame's rows.
#include "meter/BandPeaks.h"

#include <cmath>

namespace {

// How far each end of a row is continued, in time constants of the bass filter (the slowest):
// what the filter started with has fallen to e^-3 of itself when it reaches the row.
constexpr double kPadTimeConstants = 3.0;
// No cutoff above this share of the sample rate (the treble's at the lowest rates).
constexpr double kHighestCutoffShare = 0.45;

double Cutoff(double hz, int rate) { return hz < kHighestCutoffShare * rate ? hz : kHighestCutoffShare * rate; }

}  // namespace

void BandPeaks::SetSampleRate(int sampleRate) {
    const int rate = (sampleRate >= kLowestRate && sampleRate <= kHighestRate) ? sampleRate : kFallbackRate;
    if (rate == m_Rate) return;
    m_Rate = rate;
    m_Bass.Design(BandFilter::Kind::kLowPass, Cutoff(kBassTopHz, rate), rate);
    m_Treble.Design(BandFilter::Kind::kHighPass, Cutoff(kTrebleBottomHz, rate), rate);
    const int pad = static_cast<int>(std::ceil(kPadTimeConstants * m_Bass.TimeConstant()));
    m_Pad = pad < kLongestPad ? pad : kLongestPad;
}

void BandPeaks::Measure(const unsigned char* const rows[2], const unsigned bands[2], double peaks[2][kMeterBands]) {
    // Each row that a band is asked of is continued once and given a lane for each filter
    // its bands need: the low-pass for Bass and Mid, the high-pass for Treble and Mid.
    const BandFilter* filters[BandFilter::kMostLanes];
    int lanes = 0;
    int bassLane[2] = {-1, -1}, trebleLane[2] = {-1, -1};
    const int count = kRowSamples + 2 * m_Pad;
    for (int c = 0; c < 2; ++c) {
        const bool bass = (bands[c] & (Bit(kBandBass) | Bit(kBandMid))) != 0;
        const bool treble = (bands[c] & (Bit(kBandTreble) | Bit(kBandMid))) != 0;
        if (!bass && !treble) continue;
        for (int i = 0; i < kRowSamples; ++i) m_Row[c][i] = static_cast<int>(rows[c][i + 1] ^ 0x80) - 128;
        m_Predictor.Continue(m_Row[c], kRowSamples, m_Pad, m_Continued);
        auto addLane = [&](const BandFilter& filter) {
            for (int i = 0; i < count; ++i) m_Lanes[i][lanes] = m_Continued[i];
            filters[lanes] = &filter;
            return lanes++;
        };
        if (bass) bassLane[c] = addLane(m_Bass);
        if (treble) trebleLane[c] = addLane(m_Treble);
    }
    if (lanes == 0) return;
    BandFilter::RunZeroPhase(filters, m_Lanes, lanes, count);

    for (int c = 0; c < 2; ++c) {
        if (bassLane[c] < 0 && trebleLane[c] < 0) continue;
        double highest[kMeterBands] = {};
        for (int i = 0; i < kRowSamples; ++i) {
            const BandFilter::Lanes& filtered = m_Lanes[m_Pad + i];
            const double b = bassLane[c] >= 0 ? filtered[bassLane[c]] : 0;
            const double t = trebleLane[c] >= 0 ? filtered[trebleLane[c]] : 0;
            const double m = m_Row[c][i] - b - t;
            if (b > highest[kBandBass]) highest[kBandBass] = b;
            if (m > highest[kBandMid]) highest[kBandMid] = m;
            if (t > highest[kBandTreble]) highest[kBandTreble] = t;
        }
        for (int band = kBandBass; band <= kBandTreble; ++band)
            if (bands[c] & Bit(band)) peaks[c][band] = highest[band];
    }
}
