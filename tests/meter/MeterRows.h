#pragma once
// Rows as the host hands them over (signed 8-bit samples), and a meter driven frame by frame
// over them, for the meter's tests, its fuzz target and its benchmark. Windows-free.
#include <array>
#include <cmath>

#include "meter/Meter.h"
#include "plugin/MeterMath.h"

namespace meter_test {

using Row = std::array<unsigned char, kWaveformSamples>;

inline unsigned char Byte(int sample) { return static_cast<unsigned char>(sample & 0xFF); }

// Every sample at `sample`: the row's peak is that sample, and so is its bass.
inline Row Constant(int sample) {
    Row row;
    row.fill(Byte(sample));
    return row;
}

// Every sample at `rest` but sample 0, which the meter never reads.
inline Row OnlyIndexZero(int first, int rest = 0) {
    Row row = Constant(rest);
    row[0] = Byte(first);
    return row;
}

// A sine of `hz` at `rate`, `amplitude` high, starting at `phase` (radians), rounded to the
// nearest sample.
inline Row Sine(double hz, int rate, double amplitude, double phase = 0) {
    Row row;
    for (int i = 0; i < kWaveformSamples; ++i) {
        const double value = amplitude * std::sin(2.0 * 3.14159265358979323846 * hz * i / rate + phase);
        row[i] = Byte(static_cast<int>(std::lround(value)));
    }
    return row;
}

// A meter over a run of frames: each frame's rows with their peaks as the plug-in's scan
// gives them.
class MeterRun {
public:
    explicit MeterRun(const MeterSettings& settings = MeterSettings()) { m_Meter.Configure(settings); }

    // One frame at `clockMs`; returns light 0's value.
    int Frame(double clockMs, const Row& left, const Row& right, int sampleRate = 44100) {
        MeterFrame frame;
        frame.rows[0] = left.data();
        frame.rows[1] = right.data();
        frame.sampleRate = sampleRate;
        frame.peaks[0] = ChannelPeak(left.data());
        frame.peaks[1] = ChannelPeak(right.data());
        frame.clockMs = clockMs;
        m_Meter.Frame(frame);
        return m_Meter.Value(0);
    }

    // One frame whose two rows stand at `sample` throughout.
    int Frame(double clockMs, int sample) {
        const Row row = Constant(sample);
        return Frame(clockMs, row, row);
    }

    int Value(int light) const { return m_Meter.Value(light); }

private:
    Meter m_Meter;
};

// Settings with light 0 on `channel` and `band`, every other setting as given.
inline MeterSettings OneLight(MeterChannel channel = MeterChannel::kLeft, int band = kBandAll) {
    MeterSettings settings;
    settings.lights[0].channel = channel;
    settings.lights[0].band = band;
    return settings;
}

}  // namespace meter_test
