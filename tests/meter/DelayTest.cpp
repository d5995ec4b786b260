// Every light shows what the music did the delay before: a step up and a step down arrive
// that much later at every frame rate, the response runs before the delay, and frames that
// come faster than the ring holds are folded without losing a peak.
#include <gtest/gtest.h>

#include <vector>

#include "meter/DelayRing.h"
#include "tests/meter/MeterRows.h"

namespace {

using meter_test::MeterRun;
using meter_test::OneLight;

constexpr int kNo = LightMeter::kNoOutput;

MeterSettings WithDelay(int delayMs, int response = kResponseOriginal) {
    MeterSettings settings = OneLight();
    settings.delayMs = delayMs;
    settings.response = response;
    return settings;
}

struct Frame {
    uint32_t at;
    int peak;
};

// What the light shows at `now`: the peak of the newest frame at or before now - delay.
int Expected(const std::vector<Frame>& frames, uint32_t now, uint32_t delay) {
    int shown = kNo;
    for (const Frame& f : frames)
        if (f.at + delay <= now) shown = f.peak;
    return shown;
}

TEST(Delay, AStepUpAndAStepDownArriveTheDelayLater) {
    const std::vector<std::vector<uint32_t>> patterns = {{5}, {25}, {50}, {200}, {3, 17, 41, 0, 9, 120, 1, 66, 250, 13}};
    for (int delay : {1, 50, 120, 500}) {
        for (const auto& gaps : patterns) {
            MeterRun run(WithDelay(delay));
            std::vector<Frame> frames;
            uint32_t t = 0;
            for (size_t i = 0; t <= 4000; t += gaps[i++ % gaps.size()]) {
                const int peak = t < 1000 ? 10 : (t < 2500 ? 100 : 0);  // up at 1 s, down at 2.5 s
                frames.push_back({t, peak});
                ASSERT_EQ(run.Frame(t, peak), Expected(frames, t, static_cast<uint32_t>(delay)))
                    << "delay " << delay << ", gaps of " << gaps.front() << ".., at " << t;
            }
        }
    }
}

TEST(Delay, TheResponseRunsBeforeTheDelay) {
    for (int response : {kResponseVu, kResponsePeak}) {
        MeterRun now(WithDelay(0, response)), later(WithDelay(120, response));
        std::vector<int> shown;
        for (uint32_t t = 0; t <= 3000; t += 5) {
            const int peak = (t / 400) % 2 ? 110 : 20;
            shown.push_back(now.Frame(t, peak));
            const int delayed = later.Frame(t, peak);
            if (t >= 120) {
                ASSERT_EQ(delayed, shown[(t - 120) / 5]) << "response " << response << " at " << t;
            }
        }
    }
}

// Frames 1 ms apart: four fall into one entry of the ring, which keeps the largest peak at the
// time of the first; a step arrives at most the ring's step early (up) or late (down).
TEST(Delay, FramesFasterThanTheRingAreFoldedKeepingEveryPeak) {
    MeterRun run(WithDelay(500));
    uint32_t up = 0, down = 0;
    int spikeSeen = 0;
    for (uint32_t t = 0; t <= 3000; ++t) {
        int peak = t >= 1000 && t < 2000 ? 100 : 0;
        if (t == 2401) peak = 77;  // a spike of one frame
        const int value = run.Frame(t, peak);
        if (!up && value == 100) up = t;
        if (up && !down && value == 0) down = t;
        if (value == 77) ++spikeSeen;
    }
    EXPECT_GE(up, 1500 - DelayRing::kStepMs);
    EXPECT_LE(up, 1500u);
    EXPECT_GE(down, 2500u);
    EXPECT_LE(down, 2500 + DelayRing::kStepMs);
    EXPECT_GE(spikeSeen, 1) << "the one-frame spike is shown";
}

TEST(Delay, NothingIsShownBeforeTheMusicIsThatOld) {
    MeterRun run(WithDelay(200));
    EXPECT_EQ(run.Frame(1000, 90), kNo);
    EXPECT_EQ(run.Frame(1199, 90), kNo);
    EXPECT_EQ(run.Frame(1200, 90), 90);
    EXPECT_EQ(run.Frame(1300, 60), 90);
    // A host that pauses for minutes: the last music before the pause, then what follows.
    EXPECT_EQ(run.Frame(1300 + 600000, 30), 60);
    EXPECT_EQ(run.Frame(1500 + 600000, 30), 30);
}

TEST(Delay, TheLongestDelayFitsTheRingAtAnyFrameRate) {
    static_assert(DelayRing::kLongestDelayMs >= kDelayMsMax, "the ring holds the longest delay");
    MeterRun run(WithDelay(kDelayMsMax));  // frames 1 ms apart
    for (uint32_t t = 0; t < 1499; ++t) run.Frame(t, t < 1000 ? 50 : 0);
    EXPECT_EQ(run.Frame(1499, 0), 50);
    EXPECT_EQ(run.Frame(1500, 0), 0);
    MeterRun slow(WithDelay(kDelayMsMax));
    slow.Frame(0, 70);
    EXPECT_EQ(slow.Frame(499, 0), kNo);
    EXPECT_EQ(slow.Frame(500, 0), 70);
}

}  // namespace
