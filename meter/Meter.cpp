// The meter of every light of a run.
#include "meter/Meter.h"

namespace {

// The channels whose rows feed a light on `channel`: bit 0 left, bit 1 right.
unsigned RowsOf(MeterChannel channel) {
    // Each channel becomes a mask of the rows it reads; kNone, and any value outside the list,
    // gives 0, so such a light adds no band to either row.
    switch (channel) {
        case MeterChannel::kLeft: return 1;
        case MeterChannel::kRight: return 2;
        case MeterChannel::kBoth: return 3;
        default: return 0;
    }
}

// Stands in for a null row so band measuring always reads a whole row; zero bytes are the zero
// line of signed 8-bit samples.
const unsigned char kSilentRow[kWaveformSamples] = {};  // every sample on the zero line

}  // namespace

void Meter::Configure(const MeterSettings& settings) {
    m_Settings = settings;
    ForceMeterRanges(m_Settings);
    // The masks are rebuilt from nothing, so a band no light asks for any more stops being
    // measured.
    m_Bands[0] = m_Bands[1] = 0;
    for (int i = 0; i < kMeterLights; ++i) {
        const MeterLight& light = m_Settings.lights[i];
        const unsigned rows = RowsOf(light.channel);
        for (int c = 0; c < 2; ++c)
            if ((rows >> c) & 1u && light.band != kBandAll) m_Bands[c] |= BandPeaks::Bit(light.band);
        m_Lights[i].Configure(m_Settings);
        m_Values[i] = LightMeter::kNoOutput;
    }
    // The next frame then counts as the first, with an elapsed time of 0.
    m_Clock.Reset();
}

void Meter::Frame(const MeterFrame& frame) {
    const double elapsed = m_Clock.Advance(frame.clockMs);
    m_Peaks[0][kBandAll] = frame.peaks[0];
    m_Peaks[1][kBandAll] = frame.peaks[1];
    // With both masks empty the band filter is skipped. No light reads a band entry then, because
    // any light with a channel and a band sets a bit.
    if (m_Bands[0] | m_Bands[1]) {
        m_BandPeaks.SetSampleRate(frame.sampleRate);
        const unsigned char* rows[2] = {frame.rows[0] ? frame.rows[0] : kSilentRow, frame.rows[1] ? frame.rows[1] : kSilentRow};
        m_BandPeaks.Measure(rows, m_Bands, m_Peaks);
    }
    for (int i = 0; i < kMeterLights; ++i) {
        const MeterLight& light = m_Settings.lights[i];
        // Such a light keeps the kNoOutput that Configure gave it.
        if (light.channel == MeterChannel::kNone) continue;
        m_Values[i] = m_Lights[i].Step(PeakOf(light), m_Clock.Now(), elapsed);
    }
}

int Meter::Value(int light) const { return light >= 0 && light < kMeterLights ? m_Values[light] : LightMeter::kNoOutput; }

double Meter::PeakOf(const MeterLight& light) const {
    const double* left = m_Peaks[0];
    const double* right = m_Peaks[1];
    switch (light.channel) {
        case MeterChannel::kLeft: return left[light.band];
        case MeterChannel::kRight: return right[light.band];
        case MeterChannel::kBoth:
            // The whole rows keep the original's integer mean; a band's peaks are not whole.
            if (light.band == kBandAll) return BothChannels(static_cast<int>(left[kBandAll]), static_cast<int>(right[kBandAll]));
            // A band's mean is not truncated: 3 and 4 give 3.5, while the whole rows' 3 and 4 give
            // 3.
            return (left[light.band] + right[light.band]) / 2;
        default: return LightMeter::kNoOutput;
    }
}
