// A pure sine inside a band lights that band's slot about as the whole row's peak would (within
// a tenth of the sine's height), and the other bands' slots at 15 % of its height or less, at
// the common sample rates and at any phase: each row is measured on its own. (A bass tone's
// row may hold less than a period of it; its whole peak is then less than the tone's height,
// and the band's peak with it.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "meter/BandPeaks.h"
#include "tests/meter/MeterRows.h"

namespace {

using meter_test::Row;
using meter_test::Sine;

constexpr unsigned kEveryBand = BandPeaks::Bit(kBandBass) | BandPeaks::Bit(kBandMid) | BandPeaks::Bit(kBandTreble);

// Measures the bands of one row (on the left channel; the right asks for nothing).
void MeasureLeft(BandPeaks& bands, const Row& row, double peaks[kMeterBands]) {
    const unsigned char* rows[2] = {row.data(), row.data()};
    const unsigned asked[2] = {kEveryBand, 0};
    double both[2][kMeterBands] = {};
    bands.Measure(rows, asked, both);
    for (int band = 0; band < kMeterBands; ++band) peaks[band] = both[0][band];
}

struct Tone {
    int band;
    double hz;
};

// Tones inside each band, at least a fifth of an octave from its edges: the filters' slopes
// share a tone at an edge between the two bands.
const Tone kTones[] = {
    {kBandBass, 40}, {kBandBass, 100}, {kBandBass, 150},
    {kBandMid, 400}, {kBandMid, 1000}, {kBandMid, 2500},
    {kBandTreble, 6000}, {kBandTreble, 8000}, {kBandTreble, 10000},
};

TEST(BandPeaks, ASineLightsItsOwnBandAndLeavesTheOthersDark) {
    BandPeaks bands;
    for (int rate : {22050, 44100, 48000}) {
        bands.SetSampleRate(rate);
        double lowest = 0, highest = 0, worstLeak = 0;
        for (const Tone& tone : kTones) {
            for (double amplitude : {100.0, 127.0, 30.0}) {
                for (int phase = 0; phase < 8; ++phase) {
                    const Row row = Sine(tone.hz, rate, amplitude, phase * 3.14159265358979323846 / 4);
                    const double whole = ChannelPeak(row.data());
                    double peaks[kMeterBands];
                    MeasureLeft(bands, row, peaks);
                    SCOPED_TRACE(testing::Message() << rate << " Hz rate, " << tone.hz << " Hz tone, amplitude "
                                                    << amplitude << ", phase " << phase << "/8 pi, whole row " << whole);
                    const double off = (peaks[tone.band] - (whole > 0 ? whole : 0)) / amplitude;
                    EXPECT_LE(std::fabs(off), 0.1);
                    lowest = off < lowest ? off : lowest;
                    highest = off > highest ? off : highest;
                    for (int other = kBandBass; other <= kBandTreble; ++other) {
                        if (other == tone.band) continue;
                        EXPECT_LE(peaks[other], 0.15 * amplitude) << "band " << other;
                        worstLeak = peaks[other] / amplitude > worstLeak ? peaks[other] / amplitude : worstLeak;
                    }
                }
            }
        }
        std::printf("[ figures  ] bands at %d Hz: own band %+.3f..%+.3f of the height off the whole row's peak, "
                    "other bands at most %.3f of it\n", rate, lowest, highest, worstLeak);
    }
}

// Sample 0 is never read, as for the whole row; silence and a row standing off the zero line
// light no band but the bass (which holds the row's level).
TEST(BandPeaks, SilenceSampleZeroAndAStillRow) {
    BandPeaks bands;
    struct Case {
        const char* what;
        Row row;
        double bass, mid, treble;
    };
    const Case cases[] = {
        {"silence", meter_test::Constant(0), 0, 0, 0},
        {"only sample 0", meter_test::OnlyIndexZero(127), 0, 0, 0},
        {"a still row at 60", meter_test::Constant(60), 60, 0, 0},
        {"a still row below the zero line", meter_test::Constant(-60), 0, 0, 0},
    };
    for (const Case& c : cases) {
        double peaks[kMeterBands];
        MeasureLeft(bands, c.row, peaks);
        EXPECT_NEAR(peaks[kBandBass], c.bass, 1e-6) << c.what;
        EXPECT_NEAR(peaks[kBandMid], c.mid, 1e-6) << c.what;
        EXPECT_NEAR(peaks[kBandTreble], c.treble, 1e-6) << c.what;
    }
}

// A sample rate the host got wrong is measured as 44100 Hz.
TEST(BandPeaks, ABadSampleRateFallsBackTo44100) {
    const Row row = Sine(1000, 44100, 100);
    BandPeaks expected;
    double wanted[kMeterBands];
    MeasureLeft(expected, row, wanted);
    for (int rate : {0, -44100, 1, 7999, 384001, 1 << 30}) {
        BandPeaks bands;
        bands.SetSampleRate(48000);
        bands.SetSampleRate(rate);
        EXPECT_EQ(bands.SampleRate(), BandPeaks::kFallbackRate) << rate;
        double peaks[kMeterBands];
        MeasureLeft(bands, row, peaks);
        for (int band = kBandBass; band <= kBandTreble; ++band) EXPECT_EQ(peaks[band], wanted[band]) << rate;
    }
    BandPeaks edges;
    for (int rate : {BandPeaks::kLowestRate, BandPeaks::kHighestRate}) {
        edges.SetSampleRate(rate);
        EXPECT_EQ(edges.SampleRate(), rate);
    }
}

// Only the bands asked for are written; each channel's own.
TEST(BandPeaks, OnlyTheBandsAskedForAreMeasured) {
    BandPeaks bands;
    const Row bass = Sine(100, 44100, 100), treble = Sine(8000, 44100, 50);
    const unsigned char* rows[2] = {bass.data(), treble.data()};
    const unsigned asked[2] = {BandPeaks::Bit(kBandBass), BandPeaks::Bit(kBandTreble)};
    double peaks[2][kMeterBands] = {{-7, -7, -7, -7}, {-7, -7, -7, -7}};
    bands.Measure(rows, asked, peaks);
    EXPECT_NEAR(peaks[0][kBandBass], 100, 10);
    EXPECT_NEAR(peaks[1][kBandTreble], 50, 5);
    for (int band : {kBandAll, kBandMid, kBandTreble}) EXPECT_EQ(peaks[0][band], -7) << band;
    for (int band : {kBandAll, kBandBass, kBandMid}) EXPECT_EQ(peaks[1][band], -7) << band;
}

// Through the meter: a light on a band picks its channel's band; Both takes the mean of the
// two channels' band peaks.
TEST(BandPeaks, LightsPickTheirChannelsBand) {
    MeterSettings settings;
    settings.lights[0] = {MeterChannel::kLeft, kBandBass};
    settings.lights[1] = {MeterChannel::kRight, kBandBass};
    settings.lights[2] = {MeterChannel::kBoth, kBandBass};
    settings.lights[3] = {MeterChannel::kRight, kBandTreble};
    settings.lights[4] = {MeterChannel::kLeft, kBandTreble};
    meter_test::MeterRun run(settings);
    const Row bass = Sine(100, 48000, 100), treble = Sine(8000, 48000, 60);
    run.Frame(0, bass, treble, 48000);
    EXPECT_NEAR(run.Value(0), ChannelPeak(bass.data()), 5);
    EXPECT_LE(run.Value(1), 9);
    EXPECT_NEAR(run.Value(2), ChannelPeak(bass.data()) / 2, 5);
    EXPECT_NEAR(run.Value(3), ChannelPeak(treble.data()), 3);
    EXPECT_LE(run.Value(4), 15);
}

}  // namespace
