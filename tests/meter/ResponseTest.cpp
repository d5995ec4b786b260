// The VU and peak ballistics follow their time constants on the clock, not on the frames: a
// step gives the same curve at 5, 25, 50 and 200 ms a frame and on an irregular host.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "meter/MeterClock.h"
#include "meter/Response.h"
#include "tests/meter/MeterRows.h"

namespace {

struct FramePattern {
    const char* name;
    std::vector<uint32_t> gaps;  // milliseconds between frames, over and over
};

const FramePattern kPatterns[] = {
    {"every 5 ms", {5}},
    {"every 25 ms", {25}},
    {"every 50 ms", {50}},
    {"every 200 ms", {200}},
    {"an irregular host", {3, 17, 41, 0, 9, 120, 1, 66, 250, 13}},
};

// The time constants the two meters are defined by: 99 % of a step in the VU meter's rise
// time, a fall to a tenth in the peak meter's fall time.
const double kVuTau = Response::kVuRiseMs / std::log(100.0);
const double kPeakTau = Response::kPeakFallMs / std::log(10.0);

struct Sample {
    double sinceStepMs;  // since the last frame before the step
    double shown;
};

// Runs a response from the clock value 10000: `before` for a second, then `after` for two
// seconds. Returns what it showed at each frame from the first with `after`, timed from the
// last frame with `before` (the step acts from there: each frame stands for the music since
// the frame before it).
std::vector<Sample> Step(int response, const FramePattern& pattern, double before, double after) {
    Response meter;
    meter.Configure(response);
    MeterClock clock;
    uint32_t now = 10000;
    size_t gap = 0;
    double stepAt = 0;
    std::vector<Sample> samples;
    for (; now <= 13000; now += pattern.gaps[gap++ % pattern.gaps.size()]) {
        const double elapsed = clock.Advance(now);
        const bool stepped = now >= 11000;
        const double shown = meter.Step(stepped ? after : before, elapsed);
        if (stepped)
            samples.push_back({now - stepAt, shown});
        else
            stepAt = now;
    }
    return samples;
}

TEST(Response, AVuStepReaches99PercentIn300MsAtEveryFrameRate) {
    for (const FramePattern& pattern : kPatterns) {
        SCOPED_TRACE(pattern.name);
        double worstTau = kVuTau, firstAt99 = 0;
        for (const Sample& s : Step(kResponseVu, pattern, 0, 100)) {
            const double expected = 100.0 * (1.0 - std::exp(-s.sinceStepMs / kVuTau));
            ASSERT_NEAR(s.shown, expected, 1e-9) << "at " << s.sinceStepMs << " ms";
            if (firstAt99 == 0 && s.shown >= 99.0) firstAt99 = s.sinceStepMs;
            if (s.shown > 0 && s.shown < 99.99) {
                const double tau = -s.sinceStepMs / std::log(1.0 - s.shown / 100.0);
                if (std::fabs(tau - kVuTau) > std::fabs(worstTau - kVuTau)) worstTau = tau;
            }
        }
        EXPECT_GE(firstAt99, Response::kVuRiseMs) << "no frame reaches 99 % before 300 ms";
        std::printf("[ figures  ] VU rise, %s: time constant %.3f ms (99 %% at %.1f ms); first frame at 99 %%: %.0f ms\n",
                    pattern.name, worstTau, worstTau * std::log(100.0), firstAt99);
    }
}

TEST(Response, AVuMeterFallsAtTheRateItRises) {
    for (const FramePattern& pattern : kPatterns) {
        SCOPED_TRACE(pattern.name);
        for (const Sample& s : Step(kResponseVu, pattern, 100, 0)) {
            // After a second of 100 the meter stood within 1e-5 of it.
            ASSERT_NEAR(s.shown, 100.0 * std::exp(-s.sinceStepMs / kVuTau), 1e-3) << "at " << s.sinceStepMs << " ms";
            if (s.sinceStepMs >= 300) {
                ASSERT_LE(s.shown, 1.0 + 1e-9) << "down to 1 % by 300 ms";
            } else {
                ASSERT_GT(s.shown, 1.0) << "not below 1 % before 300 ms";
            }
        }
    }
}

TEST(Response, APeakMeterShowsAStepAtOnceAndFalls20DbIn1700Ms) {
    for (const FramePattern& pattern : kPatterns) {
        SCOPED_TRACE(pattern.name);
        const std::vector<Sample> rise = Step(kResponsePeak, pattern, 0, 100);
        for (const Sample& s : rise) ASSERT_EQ(s.shown, 100.0) << "at " << s.sinceStepMs << " ms";

        double worstFall = Response::kPeakFallMs;
        for (const Sample& s : Step(kResponsePeak, pattern, 100, 0)) {
            ASSERT_NEAR(s.shown, 100.0 * std::exp(-s.sinceStepMs / kPeakTau), 1e-9) << "at " << s.sinceStepMs << " ms";
            if (s.shown > 1e-3 && s.sinceStepMs > 0) {
                const double twentyDbMs = s.sinceStepMs * 20.0 / (-20.0 * std::log10(s.shown / 100.0));
                if (std::fabs(twentyDbMs - Response::kPeakFallMs) > std::fabs(worstFall - Response::kPeakFallMs))
                    worstFall = twentyDbMs;
            }
        }
        std::printf("[ figures  ] Peak fall, %s: 20 dB in %.3f ms\n", pattern.name, worstFall);
    }
}

// The same time after a step shows the same value, however many frames came between (the
// meters stood within 1e-5 of the value before the step).
TEST(Response, TheSameMomentShowsTheSameValueAtEveryFrameRate) {
    for (int response : {kResponseVu, kResponsePeak}) {
        std::vector<std::vector<Sample>> runs;
        for (const char* name : {"5", "25", "50", "200"}) {
            const FramePattern pattern{name, {static_cast<uint32_t>(std::atoi(name))}};
            runs.push_back(Step(response, pattern, 20, 110));
        }
        for (double at : {200.0, 400.0, 1000.0, 2000.0}) {
            std::vector<double> shown;
            for (const auto& run : runs)
                for (const Sample& s : run)
                    if (s.sinceStepMs == at) shown.push_back(s.shown);
            ASSERT_EQ(shown.size(), runs.size()) << "every pattern has a frame at " << at;
            for (double value : shown) EXPECT_NEAR(value, shown.front(), 1e-4) << "response " << response << " at " << at;
        }
    }
}

// A row below the zero line means no output when the light shows each frame as it is; the
// responses that hold a level take it as silence.
TEST(Response, ARowBelowTheZeroLineIsNoOutputOrSilence) {
    struct Case {
        int response;
        int expected;
    };
    for (const Case& c : {Case{kResponseOriginal, LightMeter::kNoOutput}, Case{kResponseVu, 0}, Case{kResponsePeak, 0}}) {
        MeterSettings settings = meter_test::OneLight();
        settings.response = c.response;
        meter_test::MeterRun run(settings);
        for (uint32_t t = 0; t < 1000; t += 25) run.Frame(t, 100);
        int value = 0;
        for (uint32_t t = 1000; t < 8000; t += 25) value = run.Frame(t, -20);
        EXPECT_EQ(value, c.expected) << "response " << c.response;
    }
}

TEST(Response, TheMeterTakesItsTimeFromTheClockItIsGiven) {
    const double nan = std::nan(""), infinity = HUGE_VAL;
    struct Case {
        const char* what;
        std::vector<double> clock;
        std::vector<double> steps;
    };
    const Case cases[] = {
        {"the first frame has no step", {500}, {0}},
        {"forward, with fractions", {500, 525.25, 725.5}, {0, 25.25, 200.25}},
        {"the same time twice", {500, 500}, {0, 0}},
        {"far from the origin", {4e12, 4e12 + 0.5}, {0, 0.5}},
        {"back: no time passes, and the clock goes on from there", {5000, 4000, 4030}, {0, 0, 30}},
        {"a pause of an hour counts as the longest step", {0, 3600000}, {0, MeterClock::kLongestStepMs}},
        {"a value that is no number is ignored", {100, nan, 110, infinity, -infinity, 120}, {0, 0, 10, 0, 0, 10}},
        {"the first finite value starts the clock", {nan, 100, 150}, {0, 0, 50}},
    };
    for (const Case& c : cases) {
        MeterClock clock;
        double now = 0;
        for (size_t i = 0; i < c.clock.size(); ++i) {
            EXPECT_EQ(clock.Advance(c.clock[i]), c.steps[i]) << c.what << ", frame " << i;
            now += c.steps[i];
            EXPECT_EQ(clock.Now(), now) << c.what;
        }
    }
}

}  // namespace
