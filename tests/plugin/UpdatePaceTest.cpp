// The module's pace of updates and what the meter holds between two of them: pure logic, on
// frame times a table gives.
#include <gtest/gtest.h>

#include <vector>

#include "plugin/MeterHold.h"
#include "plugin/UpdatePace.h"

namespace {

// Which of the frames, at the given times (ms), set the lights.
std::vector<int> DueFrames(double periodMs, const std::vector<double>& times) {
    UpdatePace pace;
    pace.Start(periodMs);
    std::vector<int> due;
    for (size_t i = 0; i < times.size(); ++i)
        if (pace.Due(times[i])) due.push_back(static_cast<int>(i));
    return due;
}

// Frames every `stepMs` from 0 to below `untilMs`.
std::vector<double> Every(double stepMs, double untilMs) {
    std::vector<double> times;
    for (double t = 0; t < untilMs; t += stepMs) times.push_back(t);
    return times;
}

TEST(UpdatePace, TheToleranceIsOneCoarseTickAndAtMostHalfThePeriod) {
    struct Row { double period, tolerance; };
    for (const Row& row : {Row{25, 12.5}, Row{50, 16}, Row{200, 16}, Row{0, 0}, Row{-5, 0}}) {
        UpdatePace pace;
        pace.Start(row.period);
        EXPECT_EQ(pace.ToleranceMs(), row.tolerance) << row.period;
    }
}

TEST(UpdatePace, DueFramesFollowTheModuleNotTheHost) {
    struct Row {
        const char* host;
        double period;
        std::vector<double> times;
        std::vector<int> due;
    };
    const Row rows[] = {
        // A host every 10 ms into 50 ms: 40 ms after the first, then every 50 ms on the grid.
        {"10 ms into Normal", 50, Every(10, 300), {0, 4, 9, 14, 19, 24, 29}},
        // A decoder's chunks (13 ms) into 25 ms: about every other chunk.
        {"13 ms into High", 25, Every(13, 130), {0, 1, 3, 5, 7, 9}},
        // Winamp's pace on a coarse timer (15.6 ms): a first sleep that ends up to a tick
        // short, then whole ticks (a sleep ends on a tick at least delayMs after the one
        // before it began): every frame due.
        {"Winamp, High", 25, {0, 15.7, 46.9, 78.2, 109.5, 140.7, 187.6, 218.9}, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"Winamp, Normal", 50, {0, 46.9, 109.4, 171.9, 218.9, 281.4, 344, 390.9}, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"Winamp, Low", 200, {0, 187.6, 390.7, 593.8, 796.9, 1000.0}, {0, 1, 2, 3, 4, 5}},
        // Slower than the module, or paused and back: every frame, and no burst after a gap.
        {"slower host", 25, {0, 200, 380, 600}, {0, 1, 2, 3}},
        {"a pause", 50, {0, 50, 100, 2000, 2010, 2020, 2040, 2050}, {0, 1, 2, 3, 6}},
        // No period: every frame. A clock that went back: that frame, and the grid from there.
        {"no period", 0, {0, 0, 1, 1}, {0, 1, 2, 3}},
        {"clock back", 50, {1000, 1050, 10, 20, 60}, {0, 1, 2, 4}},
    };
    for (const Row& row : rows) EXPECT_EQ(DueFrames(row.period, row.times), row.due) << row.host;
}

// However fast the host, two updates never come closer than the period less the tolerance,
// and a second's worth of frames gives about one update per period.
TEST(UpdatePace, FastHostsGetAtMostOneUpdatePerPeriod) {
    for (double step : {1.0, 3.0, 7.0, 10.0, 13.0, 16.0}) {
        for (double period : {25.0, 50.0, 200.0}) {
            UpdatePace pace;
            pace.Start(period);
            double last = -1e9;
            int updates = 0;
            for (double t = 0; t < 10000; t += step) {
                if (!pace.Due(t)) continue;
                EXPECT_GE(t - last, period - pace.ToleranceMs()) << "step " << step << " period " << period;
                last = t;
                ++updates;
            }
            EXPECT_LE(updates, 10000 / period + 1) << "step " << step << " period " << period;
            EXPECT_GE(updates, 10000 / (period + step)) << "step " << step << " period " << period;
        }
    }
}

TEST(UpdatePace, ARestartMakesTheNextFrameDueAndKeepsThePeriod) {
    UpdatePace pace;
    pace.Start(50);
    EXPECT_TRUE(pace.Due(0));
    EXPECT_FALSE(pace.Due(10));
    pace.Restart();
    EXPECT_TRUE(pace.Due(20));
    EXPECT_FALSE(pace.Due(30));
    EXPECT_EQ(pace.PeriodMs(), 50);
}

TEST(MeterHold, HoldsTheLoudestValueOfEachSlotUntilCleared) {
    MeterHold hold;
    for (int slot = 0; slot < kDeviceSlots; ++slot) EXPECT_EQ(hold.Loudest(slot), MeterHold::kNone);
    for (int value : {12, 90, -3, 40}) hold.Take(2, value);
    for (int value : {-1, -128}) hold.Take(5, value);
    hold.Take(7, 0);
    EXPECT_EQ(hold.Loudest(2), 90) << "a one-frame spike";
    EXPECT_EQ(hold.Loudest(5), MeterHold::kNone) << "only negative peaks: no output";
    EXPECT_EQ(hold.Loudest(7), 0) << "silence is output";
    EXPECT_EQ(hold.Loudest(0), MeterHold::kNone);
    hold.Clear();
    EXPECT_EQ(hold.Loudest(2), MeterHold::kNone);
    hold.Take(2, 5);
    EXPECT_EQ(hold.Loudest(2), 5);
}

}  // namespace
