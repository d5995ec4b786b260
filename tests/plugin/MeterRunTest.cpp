// A run with the meter's settings, each from a settings file as a user writes it, on the
// simulated driver with the frame path's clock set by the test: a file without the keys gives
// the calls of the meter as it always was; each key shapes the levels as it says; a stopped
// track ends dark through the response and the delay; a zone light takes its colour.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "plugin/Lifecycle.h"
#include "plugin/PluginState.h"
#include "plugin/Render.h"
#include "plugin/RenderClock.h"
#include "tests/common/DriverLog.h"
#include "tests/common/TempFolder.h"
#include "tests/gpu/SimFixture.h"
#include "tests/plugin/PluginRun.h"
#include "tests/plugin/RunFixture.h"
#include "tests/plugin/SimMachine.h"

namespace {

using testrun::SetCall;
using Sets = std::vector<SetCall>;

double g_Now = 0;
double TestClock() { return g_Now; }

constexpr double kFrameMs = 50;  // the module's pace: every frame is an update

// The settings file's lines for no HALOSEQ, Decay 4, and the slots given ("[DEVICE0]..." text).
std::string File(const std::string& global, const std::string& slots) {
    return "[GLOBAL]\r\nDecay=4\r\n" + global + "[HALOSEQ]\r\nEnable=0\r\n" + slots;
}

class MeterRun : public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        testrun::EightGpuMachine();
        SetRenderClock(TestClock);
        module.delayMs = static_cast<int>(kFrameMs);
        module.sRate = 44100;
        g_Now = 0;
    }

    // A run from a settings file with this text, its first frame at 0 ms.
    void StartFromFile(const std::string& text) {
        ASSERT_TRUE(TempFolder::WriteBytes(settingsPath, text));
        g_Now = 0;
        frame_ = 0;
        Init(&module);
        NvSim_ClearCalls();
    }

    // One frame at `atMs` of the rows already in the module record; the sets it made.
    Sets Render(double atMs) {
        g_Now = atMs;
        NvSim_ClearCalls();
        EXPECT_EQ(::Render(&module), 0);
        return testrun::SetCalls();
    }

    // One frame of music whose left and right peaks are these (rows unlike the frame before).
    Sets Music(double atMs, int left, int right = 0) {
        testrun::SetMusicFrame(module, left, right, frame_++);
        return Render(atMs);
    }

    // The first level a frame set on GPU `gpu`, or -1 for none.
    static int LevelOn(const Sets& sets, int gpu = 0) {
        for (const SetCall& set : sets)
            if (set.gpu == gpu) return static_cast<int>(set.value);
        return -1;
    }

    unsigned frame_ = 0;
};

// A file as the former version saved it, without the meter's keys: the calls are those of the
// meter as it always was (each update's stepped peak, then the level over the decay; a negative
// peak, no call), whatever the meter's defaults do inside.
TEST_F(MeterRun, AFileWithoutTheMeterKeysGivesTheCallsOfTheMeterAsItWas) {
    StartFromFile(File("", "[DEVICE0]\r\nEnable=1\r\nAttribute=1\r\nChannel=1\r\n"
                           "[DEVICE1]\r\nEnable=1\r\nGPU=1\r\nChannel=3\r\n"));
    struct Row { int left, right; Sets sets; };
    const Row rows[] = {
        {25, 90, {{0, 1, 25}, {0, 1, 6}, {1, 0, 30}, {1, 0, 7}}},
        {-3, -5, {}},
        {127, 127, {{0, 1, 100}, {0, 1, 25}, {1, 0, 100}, {1, 0, 25}}},
        {0, -1, {{0, 1, 0}, {0, 1, 0}, {1, 0, 0}, {1, 0, 0}}},
        {31, 50, {{0, 1, 20}, {0, 1, 5}, {1, 0, 30}, {1, 0, 7}}},
    };
    double at = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "left " << row.left << " right " << row.right);
        EXPECT_EQ(Music(at, row.left, row.right), row.sets);
        at += kFrameMs;
    }
}

// Each key, written in the file: the level that reaches the light (the first of each update's
// two sets) at the times given, with the music's peak as `peak` gives it over time.
TEST_F(MeterRun, EachMeterKeyInTheFileShapesTheLevels) {
    struct Check { double atMs; int lowest, highest; };  // -1, -1: no set
    struct Case {
        const char* what;
        const char* global;
        const char* slot;
        std::function<int(double)> peak;
        std::vector<Check> checks;
    };
    const auto steady = [](int peak) { return [peak](double) { return peak; }; };
    const Case cases[] = {
        {"gain +6 dB: 50 becomes 100", "Gain=6\r\n", "", steady(50), {{0, 80, 80}}},
        {"gain -12 dB: 100 becomes 25", "Gain=-12\r\n", "", steady(100), {{0, 25, 25}}},
        {"gain +24 dB clips at full scale", "Gain=24\r\n", "", steady(10), {{0, 100, 100}}},
        {"a range forced on load: Gain=99 is +24 dB", "Gain=99\r\n", "", steady(10), {{0, 100, 100}}},
        {"VU: a step up takes its time, 99 % within 300 ms", "Response=1\r\n", "", steady(127),
         {{50, 1, 60}, {350, 100, 100}}},
        {"Peak: at once up, then 20 dB down in 1.7 s", "Response=2\r\n", "",
         [](double t) { return t < 500 ? 127 : 0; }, {{0, 100, 100}, {550, 80, 90}, {2200, 10, 15}}},
        {"delay 200 ms: nothing before the run is that old, then the music 200 ms late", "Delay=200\r\n", "",
         [](double t) { return t < 1000 ? 0 : 127; },
         {{0, -1, -1}, {150, -1, -1}, {200, 0, 0}, {1150, 0, 0}, {1200, 100, 100}}},
        {"auto gain lifts a quiet track to full scale within seconds", "AutoGain=1\r\n", "", steady(16),
         {{0, 16, 16}, {3500, 90, 100}}},
        {"the original response by name", "Response=0\r\nDelay=0\r\nAutoGain=0\r\nGain=0\r\n", "Band=0\r\n",
         steady(90), {{0, 70, 70}, {50, 70, 70}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartFromFile(File(c.global, std::string("[DEVICE0]\r\nEnable=1\r\nChannel=1\r\n") + c.slot));
        size_t next = 0;
        for (double at = 0; next < c.checks.size(); at += kFrameMs) {
            const int level = LevelOn(Music(at, c.peak(at)));
            if (at != c.checks[next].atMs) continue;
            const Check& check = c.checks[next++];
            EXPECT_GE(level, check.lowest) << "at " << at << " ms";
            EXPECT_LE(level, check.highest) << "at " << at << " ms";
        }
        Quit(&module);
    }
}

// A light on the bass and one on the treble of the same left channel: a 100 Hz tone lights the
// bass about as its full-band peak would, and leaves the treble nearly dark; a 9 kHz tone the
// other way round.
TEST_F(MeterRun, EachLightMeasuresItsBand) {
    StartFromFile(File("", "[DEVICE0]\r\nEnable=1\r\nChannel=1\r\nBand=1\r\n"
                           "[DEVICE1]\r\nEnable=1\r\nGPU=1\r\nChannel=1\r\nBand=3\r\n"));
    struct Row { double hz; int bassLowest, bassHighest, trebleLowest, trebleHighest; };
    const Row rows[] = {{100, 70, 90, 0, 15}, {9000, 0, 15, 70, 90}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.hz << " Hz");
        Sets sets;
        for (int f = 0; f < 10; ++f) {
            // A tone of peak 110, its phase moving on from frame to frame as music does.
            for (int i = 0; i < kWaveformSamples; ++i) {
                const double phase = 2 * 3.14159265358979 * row.hz * (f * 1103 + i) / 44100;
                module.waveformData[0][i] = static_cast<unsigned char>(static_cast<int>(std::lround(110 * std::sin(phase))) & 0xFF);
                module.waveformData[1][i] = 0;
            }
            sets = Render(f * kFrameMs);
        }
        EXPECT_GE(LevelOn(sets, 0), row.bassLowest);
        EXPECT_LE(LevelOn(sets, 0), row.bassHighest);
        EXPECT_GE(LevelOn(sets, 1), row.trebleLowest);
        EXPECT_LE(LevelOn(sets, 1), row.trebleHighest);
    }
}

// A host that goes on rendering the last rows after the track: with a peak meter's fall and a
// delay the lights show the music 200 ms late, then fall, update by update, to dark; then the
// driver hears nothing more. The same file without a response or delay darkens at once.
TEST_F(MeterRun, AStoppedTrackEndsDarkThroughTheResponseAndTheDelay) {
    // `delayLater`: the delay the settings change to during the fade (a cancelled dialog's
    // reload), which starts the meter afresh with an empty delay; 0 for none.
    struct Case { const char* global; double darkBy; size_t steps; unsigned delayLater; };
    const Case cases[] = {{"Response=2\r\nDelay=200\r\n", 7000, 30, 0},
                          {"Response=2\r\nDelay=200\r\n", 3000, 10, 400},
                          {"Response=1\r\n", 2500, 5, 0},
                          {"", 1500, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.global << " later delay " << c.delayLater);
        StartFromFile(File(c.global, "[DEVICE0]\r\nEnable=1\r\nChannel=1\r\n"));
        for (double at = 0; at < 1000; at += kFrameMs) Music(at, 120);
        std::vector<int> levels;  // from the stop on: half a second of the same rows
        double lastCall = 0;
        for (double at = 1000; at < 12000; at += kFrameMs) {
            if (c.delayLater && at == 2000) g_LiveConfig.Delay = c.delayLater;
            const Sets sets = Render(at);  // the same rows again and again
            if (!DriverCalls().empty()) lastCall = at;
            if (!sets.empty() && at >= 1500) levels.push_back(LevelOn(sets));
        }
        ASSERT_FALSE(levels.empty());
        EXPECT_EQ(levels.back(), 0) << "the lights end dark";
        // A fall through many levels, not one dark set (the stepped table's seams aside, it
        // only goes down).
        EXPECT_GE(levels.size(), c.steps) << "sets after the stop";
        EXPECT_LE(lastCall, c.darkBy) << "calls went on after the lights were dark";
        EXPECT_GE(lastCall, 1500) << "the repeated rows count as music for half a second";
        Quit(&module);
    }
}

// Winamp ends the music with one silent frame and calls no more: that frame sets the lights
// dark at once, whether the module's pace is due or not, with the original meter as with a
// response or a delay that still holds the music.
TEST_F(MeterRun, WinampsLastSilentFrameDarkensALightThatStillHoldsTheMusic) {
    for (const char* global : {"", "Response=2\r\n", "Delay=300\r\n", "Response=1\r\nDelay=500\r\nGain=12\r\n"}) {
        for (double silentAt : {1000.0, 970.0}) {  // due, and 20 ms after the last update
            SCOPED_TRACE(testing::Message() << global << " silent frame at " << silentAt);
            StartFromFile(File(global, "[DEVICE0]\r\nEnable=1\r\nChannel=3\r\n"));
            for (double at = 0; at < 1000; at += kFrameMs) Music(at, 120, 120);
            std::memset(module.waveformData, 0, sizeof module.waveformData);
            EXPECT_EQ(Render(silentAt), (Sets{{0, 0, 0}, {0, 0, 0}}));
            Quit(&module);
        }
    }
}

// A zone light with a colour: the RGB and RGBW zones take it (an RGBW zone's white dark), the
// single-colour zone only its brightness; "level" colours by the level before the decay (the
// zones show the level over it); Quit gives the user's colours back. A logo light keeps its one
// colour: the key changes none of its calls.
TEST_F(MeterRun, AZoneLightTakesItsColourAndALogoLightKeepsItsOwn) {
    NvSim_Reset();
    const int gpu = AddZoneBoard("Zone Board", {
        {NV_GPU_CLIENT_ILLUM_ZONE_TYPE_RGB, NV_GPU_CLIENT_ILLUM_CTRL_MODE_MANUAL, {10, 200, 30, 90}},
        {NV_GPU_CLIENT_ILLUM_ZONE_TYPE_RGBW, NV_GPU_CLIENT_ILLUM_CTRL_MODE_MANUAL, {1, 2, 3, 4, 80}},
        {NV_GPU_CLIENT_ILLUM_ZONE_TYPE_SINGLE_COLOR, NV_GPU_CLIENT_ILLUM_CTRL_MODE_MANUAL, {60}},
    }, true);
    AddDisplayOf({gpu});
    const std::vector<NvSimZone> before = ZonesOf(gpu);

    struct Row { const char* colour; int peak; std::vector<uint8_t> rgb, rgbw, single; };
    const Row rows[] = {
        {"FF8000", 127, {255, 128, 0, 25}, {255, 128, 0, 0, 25}, {25}},
        {"level", 127, {255, 0, 0, 25}, {255, 0, 0, 0, 25}, {25}},  // level 100: red, though set at 25
        {"LEVEL", 20, {0, 255, 0, 5}, {0, 255, 0, 0, 5}, {5}},      // level 20: green
        {"", 127, {10, 200, 30, 25}, {1, 2, 3, 4, 25}, {25}},       // the user's own colours
        {"purple", 127, {10, 200, 30, 25}, {1, 2, 3, 4, 25}, {25}}, // no colour: the user's own
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.colour);
        StartFromFile(File("ZoneGap=0\r\n", std::string("[DEVICE0]\r\nEnable=1\r\nAttribute=2\r\nChannel=1\r\nColour=") + row.colour +
                                   "\r\n[DEVICE1]\r\nEnable=1\r\nGPU=0\r\nChannel=1\r\n"));
        const Sets logo = Music(0, row.peak);
        EXPECT_EQ(logo, (Sets{{0, 0, row.peak == 127 ? 100u : 20u}, {0, 0, row.peak == 127 ? 25u : 5u}}))
            << "the logo light's calls";
        const std::vector<NvSimZone> now = ZonesOf(gpu);
        ASSERT_EQ(now.size(), 3u);
        EXPECT_EQ(std::vector<uint8_t>(now[0].data, now[0].data + 4), row.rgb);
        EXPECT_EQ(std::vector<uint8_t>(now[1].data, now[1].data + 5), row.rgbw);
        EXPECT_EQ(std::vector<uint8_t>(now[2].data, now[2].data + 1), row.single);
        Quit(&module);
        const std::vector<NvSimZone> after = ZonesOf(gpu);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(std::memcmp(&after[i], &before[i], sizeof(NvSimZone)), 0) << "zone " << i << " not given back";
    }
}

}  // namespace
