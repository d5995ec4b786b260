// With every setting at its default the meter gives, frame by frame, exactly what the
// original meter gave: each frame's peak at once, on Left, Right and Both, whatever the
// frame times, the sample rate or the other lights.
#include <gtest/gtest.h>

#include <vector>

#include "meter/SteppedTable.h"
#include "tests/meter/MeterRows.h"

namespace {

using meter_test::Constant;
using meter_test::MeterRun;
using meter_test::OnlyIndexZero;
using meter_test::Row;

constexpr int kNo = LightMeter::kNoOutput;

Row PeakAt(int peak, int rest) {
    Row row = Constant(rest);
    row[300] = meter_test::Byte(peak);
    return row;
}

struct Case {
    const char* what;
    Row left, right;
    int leftValue, rightValue, bothValue;  // the values for the stepped table, or kNo
};

std::vector<Case> Cases() {
    return {
        {"silence", Constant(0), Constant(0), 0, 0, 0},
        {"25 and 90", PeakAt(25, -40), PeakAt(90, 3), 25, 90, 57},
        {"full scale", Constant(127), PeakAt(127, -128), 127, 127, 127},
        {"50 and 12", PeakAt(50, 0), PeakAt(12, -9), 50, 12, 31},
        {"0 and -1: both truncates toward zero", Constant(0), Constant(-1), 0, kNo, 0},
        {"negative-only rows", Constant(-3), Constant(-5), kNo, kNo, kNo},
        {"the lowest rows", Constant(-128), Constant(-128), kNo, kNo, kNo},
        {"only sample 0 loud", OnlyIndexZero(100), OnlyIndexZero(127, -7), 0, kNo, kNo},
        {"only sample 0 loud over negative rows", OnlyIndexZero(90, -20), OnlyIndexZero(-90, 30), kNo, 30, 5},
        {"30 and 31 (the first seam)", PeakAt(30, 0), PeakAt(31, 0), 30, 31, 30},
        {"50 and 51 (the second seam)", PeakAt(50, 0), PeakAt(51, 0), 50, 51, 50},
    };
}

// Every light channel, a light switched off between them and lights on the other bands, so
// that measuring bands for some lights changes nothing for the others.
MeterSettings EightLights() {
    MeterSettings settings;
    const MeterChannel channels[kMeterLights] = {MeterChannel::kLeft, MeterChannel::kRight, MeterChannel::kBoth,
                                                 MeterChannel::kNone, MeterChannel::kBoth, MeterChannel::kLeft,
                                                 MeterChannel::kRight, MeterChannel::kBoth};
    const int bands[kMeterLights] = {kBandAll, kBandAll, kBandAll, kBandAll, kBandBass, kBandMid, kBandTreble, kBandAll};
    for (int i = 0; i < kMeterLights; ++i) settings.lights[i] = {channels[i], bands[i]};
    return settings;
}

TEST(MeterDefaults, EveryFrameGivesTheOriginalValueWhateverTheFrameTimes) {
    const std::vector<std::vector<double>> timings = {
        {0, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500},                // Winamp's normal module
        {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50},                          // a fast host
        {1000, 1001, 1001, 1200, 1203.5, 5000, 4000, 4001, 9000, 9200, 9201},  // irregular, and back
        {4e12, 4e12 + 0.25, 4, 30, 31, 500, 700, 701, 702, 900, 60000},      // far, and back
    };
    for (const auto& times : timings) {
        MeterRun run(EightLights());
        const std::vector<Case> cases = Cases();
        // Every case, then every case again in reverse, so each follows others of every kind.
        std::vector<const Case*> order;
        for (const Case& c : cases) order.push_back(&c);
        for (auto it = cases.rbegin(); it != cases.rend(); ++it) order.push_back(&*it);
        for (size_t f = 0; f < order.size(); ++f) {
            const Case& c = *order[f];
            run.Frame(times[f % times.size()] + static_cast<double>(f / times.size()) * 100000, c.left, c.right,
                      f % 3 == 0 ? 0 : 48000);
            SCOPED_TRACE(testing::Message() << c.what << ", frame " << f << " at " << times[f % times.size()]);
            EXPECT_EQ(run.Value(0), c.leftValue);
            EXPECT_EQ(run.Value(1), c.rightValue);
            EXPECT_EQ(run.Value(2), c.bothValue);
            EXPECT_EQ(run.Value(3), kNo) << "a light without a channel";
            EXPECT_EQ(run.Value(7), c.bothValue);
        }
    }
}

// The worked examples, through the stepped table: the levels the lights get.
TEST(MeterDefaults, TheWorkedExamplesGiveTheirLevels) {
    struct Example {
        Row left, right;
        int light;  // 0 Left, 1 Right, 2 Both
        int level;
    };
    const Example examples[] = {
        {Constant(0), Constant(0), 0, 0},           {PeakAt(25, 0), PeakAt(90, 0), 0, 25},
        {PeakAt(25, 0), PeakAt(90, 0), 1, 70},      {PeakAt(25, 0), PeakAt(90, 0), 2, 30},
        {Constant(127), Constant(127), 2, 100},     {PeakAt(50, 0), PeakAt(12, 0), 0, 40},
        {Constant(0), Constant(-1), 2, 0},
    };
    double clock = 0;
    MeterRun run(EightLights());
    for (const Example& e : examples) {
        run.Frame(clock += 25, e.left, e.right);
        EXPECT_EQ(MapLevel(run.Value(e.light)), e.level);
    }
    run.Frame(clock += 25, Constant(-3), Constant(-5));
    EXPECT_EQ(run.Value(2), kNo) << "-3 and -5 on Both: nothing";
}

TEST(MeterDefaults, AFreshMeterAndALightOutOfRangeGiveNoOutput) {
    Meter meter;
    for (int light = -1; light <= kMeterLights; ++light) EXPECT_EQ(meter.Value(light), kNo);
    MeterRun run(EightLights());
    run.Frame(0, 100);
    EXPECT_EQ(run.Value(0), 100);
    EXPECT_EQ(run.Value(kMeterLights), kNo);
    EXPECT_EQ(run.Value(-1), kNo);
}

// A frame without rows (a host that has none to give) is silence on every band.
TEST(Meter, AFrameWithoutRowsIsSilenceOnEveryBand) {
    Meter meter;
    meter.Configure(EightLights());
    MeterFrame frame;  // no rows, peaks 0
    frame.sampleRate = 44100;
    frame.clockMs = 25;
    meter.Frame(frame);
    for (int light = 0; light < kMeterLights; ++light) EXPECT_EQ(meter.Value(light), light == 3 ? kNo : 0) << light;
}

}  // namespace
