#pragma once
// What one frame gives the meter: the host's two rows and sample rate, the whole rows' peaks
// and the time; and the both-channel value the original meter takes from the two peaks.
struct MeterFrame {
    const unsigned char* rows[2] = {};  // left, right: kWaveformSamples signed 8-bit samples; null is silence
    int sampleRate = 0;                 // the host's sRate (a bad one gets BandPeaks' fallback)
    int peaks[2] = {};                  // each row's peak over samples 1..575 (ChannelPeak), -128..127
    double clockMs = 0;                 // milliseconds, any origin (RenderClockNow)
};

// The both-channel value of the whole rows: the mean of the two peaks, truncated toward zero.
inline int BothChannels(int leftPeak, int rightPeak) { return (leftPeak + rightPeak) / 2; }
