// The user's gain scales the peak before the stepped table and clips at full scale; the auto
// gain raises quiet music to full scale within about three seconds, comes down at once for
// louder music, adds at most 24 dB and never lifts silence.
#include <gtest/gtest.h>

#include <cstdio>

#include "meter/Gain.h"
#include "meter/SteppedTable.h"
#include "tests/meter/MeterRows.h"

namespace {

using meter_test::MeterRun;
using meter_test::OneLight;

constexpr int kNo = LightMeter::kNoOutput;

MeterSettings WithGain(int gainDb, int autoGain = 0) {
    MeterSettings settings = OneLight();
    settings.gainDb = gainDb;
    settings.autoGain = autoGain;
    return settings;
}

TEST(Gain, ScalesThePeakAndClipsAtFullScale) {
    struct Case {
        int gainDb, peak, value;
    };
    const Case cases[] = {
        {0, 25, 25},    {6, 25, 50},     {24, 25, 127},  {24, 8, 127},  {20, 12, 120}, {20, 13, 127},
        {-12, 127, 32}, {-12, 1, 0},     {-6, 90, 45},   {24, 0, 0},    {24, -1, kNo}, {-12, -128, kNo},
        {99, 25, 127},  {-99, 127, 32},  // forced into -12..24
    };
    for (const Case& c : cases) {
        MeterRun run(WithGain(c.gainDb));
        const int value = run.Frame(0, c.peak);
        EXPECT_EQ(value, c.value) << c.gainDb << " dB on " << c.peak;
        if (value >= 0) {
            EXPECT_LE(MapLevel(value), 100);
        }
    }
}

// Frames every `gapMs` from 0 to `untilMs`; the peak of each frame is peakAt(time).
template <typename PeakAt, typename Check>
void Play(MeterRun& run, uint32_t gapMs, uint32_t untilMs, PeakAt peakAt, Check check) {
    for (uint32_t t = 0; t <= untilMs; t += gapMs) check(t, run.Frame(t, peakAt(t)));
}

TEST(AutoGain, AQuietTrackReachesFullScaleWithinThreeSecondsSmoothly) {
    for (uint32_t gap : {5u, 25u, 50u, 200u}) {
        MeterRun run(WithGain(0, 1));
        int previous = 0;
        uint32_t full = 0;
        Play(run, gap, 10000, [](uint32_t) { return 16; },  // -18 dB
             [&](uint32_t t, int value) {
                 EXPECT_GE(value, previous) << "rises without a dip, at " << t;
                 EXPECT_LE(value, 127);
                 if (t == 0) {
                     EXPECT_EQ(value, 16) << "the first frame as it is";
                 }
                 if (!full && MapLevel(value) == 100) full = t;
                 previous = value;
             });
        EXPECT_GT(full, 0u);
        EXPECT_LE(full, 3000u) << "every " << gap << " ms";
        EXPECT_GE(previous, 126) << "the quiet track's peaks reach full scale";
        std::printf("[ figures  ] auto gain, quiet track from the start, frames every %u ms: full light after %u ms\n", gap, full);
    }
}

TEST(AutoGain, AfterLoudMusicQuietMusicIsRaisedWithinAboutThreeSeconds) {
    for (uint32_t gap : {5u, 25u, 50u, 200u}) {
        MeterRun run(WithGain(0, 1));
        uint32_t rising = 0, full = 0;
        Play(run, gap, 15000, [](uint32_t t) { return t < 5000 ? 127 : 16; },
             [&](uint32_t t, int value) {
                 if (t < 5000) return;
                 if (!rising && value > 16) rising = t - 5000;
                 if (!full && MapLevel(value) == 100) full = t - 5000;
             });
        EXPECT_GE(rising, 1500u) << "the last seconds' loudest peak holds the gain a while";
        EXPECT_LE(full, 3000u) << "every " << gap << " ms";
        EXPECT_GT(full, 0u);
        std::printf("[ figures  ] auto gain after loud music, frames every %u ms: rises after %u ms, full after %u ms\n", gap,
                    rising, full);
    }
}

TEST(AutoGain, LouderMusicBringsTheGainDownAtOnce) {
    MeterRun run(WithGain(0, 1));
    for (uint32_t t = 0; t <= 5000; t += 25) run.Frame(t, 16);  // raised by 18 dB: 127
    EXPECT_EQ(run.Frame(5025, 64), 127) << "the louder peak reaches full scale, no further";
    EXPECT_EQ(run.Frame(5050, 30), 60) << "and the gain is the louder peak's from that frame on";
    EXPECT_EQ(run.Frame(5075, 16), 32);
}

TEST(AutoGain, AddsAtMost24DbOnTopOfTheUsersGain) {
    struct Case {
        int gainDb, peak, value;
    };
    const Case cases[] = {
        {0, 4, 63},     // 4 x 10^(24/20) = 63.4, where 127 would need 30 dB
        {-12, 16, 64},  // -12 + 24 dB on 16
        {6, 40, 127},   // 6 dB gives 80; auto gain adds the last 4 dB
        {12, 100, 127}, // the user's gain alone clips: nothing is taken away
    };
    for (const Case& c : cases) {
        MeterRun run(WithGain(c.gainDb, 1));
        int value = 0;
        for (uint32_t t = 0; t <= 10000; t += 25) value = run.Frame(t, c.peak);
        EXPECT_EQ(value, c.value) << c.gainDb << " dB on " << c.peak;
    }
}

TEST(AutoGain, NeverLiftsSilence) {
    for (int peak : {0, 1, 2}) {
        MeterRun run(WithGain(0, 1));
        for (uint32_t t = 0; t <= 10000; t += 25) ASSERT_EQ(run.Frame(t, peak), peak) << "at " << t;
    }
    // Silence just after quiet music stays silence, though the gain is held for the music.
    MeterRun run(WithGain(0, 1));
    for (uint32_t t = 0; t <= 5000; t += 25) run.Frame(t, 16);
    for (uint32_t t = 5025; t <= 6000; t += 25) ASSERT_EQ(run.Frame(t, 2), 2) << "at " << t;
    EXPECT_EQ(run.Frame(6025, 16), 127) << "the music's gain was held";
    // Two seconds of it bring the gain back down: the next quiet music is raised afresh.
    for (uint32_t t = 6050; t <= 9000; t += 25) run.Frame(t, 0);
    EXPECT_LE(run.Frame(9025, 16), 20);
}

TEST(AutoGain, AHostThatPausesForMinutesLeavesNoStaleLoudPeak) {
    MeterRun run(WithGain(0, 1));
    for (uint32_t t = 0; t <= 5000; t += 25) run.Frame(t, 127);
    EXPECT_EQ(run.Frame(5000 + 600000, 16), 127) << "ten minutes later the loud peak is gone from the window";
}

}  // namespace
