#pragma once
// The meter of every light of a run: each frame it measures the rows once for the bands the
// lights ask for, picks each light's peak by its channel and band, and steps each light's
// meter. Pure arithmetic on state held in the object: no allocation, no lock, no I/O.
//
// Per frame the caller passes the two rows, the host's sample rate, the whole row's peak of
// each (the plug-in's own fast scan) and a millisecond clock; it gets back, for each light,
// the value for the stepped table (MapLevel) or LightMeter::kNoOutput.
#include "meter/BandPeaks.h"
#include "meter/LightMeter.h"
#include "meter/MeterClock.h"
#include "meter/MeterFrame.h"
#include "meter/MeterSettings.h"

class Meter {
public:
    Meter() { Configure(MeterSettings()); }

    // Takes the settings, forcing each into its range; every light starts afresh and gives
    // no output until the next frame.
    void Configure(const MeterSettings& settings);

    // Measures one frame and steps every light that has a channel.
    void Frame(const MeterFrame& frame);

    // The light's value after the last frame: 0..127 for the stepped table, or
    // LightMeter::kNoOutput (also for a light without a channel and a light out of range).
    int Value(int light) const;

    const MeterSettings& Settings() const { return m_Settings; }

private:
    double PeakOf(const MeterLight& light) const;

    MeterSettings m_Settings;
    unsigned m_Bands[2] = {};  // the bands each channel's row is measured for (BandPeaks::Bit)
    MeterClock m_Clock;
    BandPeaks m_BandPeaks;
    double m_Peaks[2][kMeterBands] = {};
    LightMeter m_Lights[kMeterLights];
    int m_Values[kMeterLights] = {};
};
