#pragma once
// The peak of each frequency band of the two waveform rows of a frame: Bass (below 250 Hz),
// Mid (250 Hz to 4 kHz) and Treble (above 4 kHz), at the host's sample rate.
//
// Each row stands alone: the rows of successive frames are not one stretch of audio, and a
// filter started at a row's first sample would ring with the start itself. So each row is
// first continued past both ends as its own audio would go on (LinearPredictor), and the
// filters run over the continued row, forward and backward (no shift in time), long enough
// before the row that they have settled when they reach it. Bass is the low-pass of 250 Hz,
// Treble the high-pass of 4 kHz, and Mid what the row leaves after both.
#include "meter/BandFilter.h"
#include "meter/LinearPredictor.h"
#include "meter/MeterSettings.h"
#include "sdk/Waveform.h"

class BandPeaks {
public:
    static constexpr double kBassTopHz = 250.0;
    static constexpr double kTrebleBottomHz = 4000.0;
    // A sample rate outside this range (0, negative, absurd) is taken as kFallbackRate.
    static constexpr int kLowestRate = 8000;
    static constexpr int kHighestRate = 384000;
    static constexpr int kFallbackRate = 44100;

    BandPeaks() { SetSampleRate(kFallbackRate); }

    // The host's sample rate for the rows that follow; the filters are designed anew only
    // when it changes.
    void SetSampleRate(int sampleRate);
    int SampleRate() const { return m_Rate; }

    // Bits of the bands a row is measured for.
    static constexpr unsigned Bit(int band) { return 1u << band; }

    // Measures the bands bands[c] asks for of each row rows[c] (kWaveformSamples signed 8-bit
    // samples; samples 1..575 are read, as for the whole row's peak): peaks[c][band] is the
    // band's highest value over the row, 0 or more (a band has no side below the zero line).
    // Entries not asked for are left as they are.
    void Measure(const unsigned char* const rows[2], const unsigned bands[2], double peaks[2][kMeterBands]);

private:
    static constexpr int kRowSamples = kWaveformSamples - 1;
    static constexpr int kLongestPad = kRowSamples;  // 3 time constants up to 115 kHz
    static constexpr int kBlockSamples = kRowSamples + 2 * kLongestPad;

    int m_Rate = 0;
    BandFilter m_Bass, m_Treble;
    int m_Pad = 0;
    double m_Row[2][kRowSamples] = {};
    double m_Continued[kBlockSamples] = {};
    BandFilter::Lanes m_Lanes[kBlockSamples] = {};  // the continued rows, one filter's lane each
    LinearPredictor m_Predictor;
};
