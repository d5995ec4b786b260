// One visualization run on the simulated driver: what Init opens, what every frame sends to
// the lights, what Quit releases, and what a Config whose dialog never appears leaves alone.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <iterator>
#include <map>
#include <vector>

#include "tests/common/TempFolder.h"
#include "tests/plugin/LockHolder.h"
#include "plugin/PlayerClock.h"
#include "plugin/PlayerCoordination.h"
#include "plugin/RenderClock.h"
#include "tests/common/DriverLog.h"
#include "tests/common/SettingsFile.h"
#include "tests/gpu/SimFixture.h"
#include "tests/plugin/PluginRun.h"
#include "plugin/Lifecycle.h"
#include "plugin/PluginState.h"
#include "plugin/Render.h"
#include "plugin/RenderClock.h"
#include "tests/plugin/RunFixture.h"
#include "tests/plugin/SimMachine.h"

namespace {

using testrun::SetCall;
using Sets = std::vector<SetCall>;

struct PluginRun : RunFixture {
    void SetUp() override {
        RunFixture::SetUp();
        testrun::EightGpuMachine();
    }

    static PLUGINCFG Quiet() {
        PLUGINCFG cfg = testrun::DefaultSettings();
        cfg.PlayerEnable = 0;
        return cfg;
    }

    Sets Frame(int leftPeak, int rightPeak) {
        testrun::SetWaveform(module, leftPeak, rightPeak);
        NvSim_ClearCalls();
        EXPECT_EQ(Render(&module), 0);
        return testrun::SetCalls();
    }
};

// The stepped mapping and the worked examples: the pair of values that reach the light of a
// slot on the SLI bridge of GPU 0, for the slot's channel and decay.
TEST_F(PluginRun, EachFrameSendsTheMappedLevelThenTheLevelOverTheDecay) {
    struct Row {
        int left, right, channel;
        unsigned decay;
        std::vector<unsigned> sent;
    };
    const int L = kChannelLeft, R = kChannelRight, B = kChannelBoth;
    const Row rows[] = {
        // the mapping, Left channel, Decay 4
        {0, 9, L, 4, {0, 0}},        {1, 9, L, 4, {1, 0}},        {15, 9, L, 4, {15, 3}},
        {30, 9, L, 4, {30, 7}},      {31, 9, L, 4, {20, 5}},      {39, 9, L, 4, {20, 5}},
        {40, 9, L, 4, {30, 7}},      {49, 9, L, 4, {30, 7}},      {50, 9, L, 4, {40, 10}},
        {51, 9, L, 4, {30, 7}},      {59, 9, L, 4, {30, 7}},      {60, 9, L, 4, {40, 10}},
        {69, 9, L, 4, {40, 10}},     {70, 9, L, 4, {50, 12}},     {79, 9, L, 4, {50, 12}},
        {80, 9, L, 4, {60, 15}},     {89, 9, L, 4, {60, 15}},     {90, 9, L, 4, {70, 17}},
        {99, 9, L, 4, {70, 17}},     {100, 9, L, 4, {80, 20}},    {109, 9, L, 4, {80, 20}},
        {110, 9, L, 4, {90, 22}},    {119, 9, L, 4, {90, 22}},    {120, 9, L, 4, {100, 25}},
        {127, 9, L, 4, {100, 25}},
        // the worked examples
        {0, 0, L, 4, {0, 0}},        {25, 90, L, 4, {25, 6}},     {25, 90, R, 4, {70, 17}},
        {25, 90, B, 4, {30, 7}},     {127, 127, B, 8, {100, 12}}, {50, 12, L, 1, {40, 40}},
        {0, -1, B, 4, {0, 0}},       {-3, -5, B, 4, {}},
        // a negative peak on the chosen channel: no call, whatever the other channel holds
        {-3, 90, L, 4, {}},          {90, -128, R, 4, {}},
        // Both truncates toward zero: (3 - 4) / 2 is 0, not -1; (1 + 2) / 2 is 1
        {3, -4, B, 4, {0, 0}},       {1, 2, B, 4, {1, 0}},        {-4, 1, B, 4, {}},
        // Decay 8, and a Decay of 0 (never reloaded) that acts as 1
        {90, 0, L, 8, {70, 8}},      {90, 0, L, 0, {70, 70}},
    };
    PLUGINCFG cfg = Quiet();
    cfg.Devices[0].Enable = 1;
    cfg.Devices[0].Attribute = kAttributeSli;
    cfg.Devices[0].Channel = kChannelLeft;
    Start(cfg);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "left " << row.left << " right " << row.right << " channel "
                                        << row.channel << " decay " << row.decay);
        g_LiveConfig.Devices[0].Channel = row.channel;
        g_LiveConfig.Decay = row.decay;
        Sets expected;
        for (unsigned value : row.sent) expected.push_back({0, kAttributeSli, value});
        EXPECT_EQ(Frame(row.left, row.right), expected);
    }
}

TEST_F(PluginRun, SilenceSetsZeroTwiceAndSampleZeroIsNotRead) {
    PLUGINCFG cfg = Quiet();
    const int channels[] = {kChannelLeft, kChannelRight, kChannelBoth};
    for (int i = 0; i < 3; ++i) {
        cfg.Devices[i].Enable = 1;
        cfg.Devices[i].Channel = channels[i];
    }
    Start(cfg);
    const Sets zeros = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 0}};

    std::memset(module.waveformData, 0, sizeof(module.waveformData));
    NvSim_ClearCalls();
    Render(&module);
    EXPECT_EQ(testrun::SetCalls(), zeros);

    module.waveformData[0][0] = 127;  // the only loud samples sit at index 0
    module.waveformData[1][0] = 127;
    NvSim_ClearCalls();
    Render(&module);
    EXPECT_EQ(testrun::SetCalls(), zeros);
}

// The frame path's clock, set by the test; restored to the fine clock at the end of the scope.
double g_RenderNow = 0;
double TestRenderClock() { return g_RenderNow; }
struct TestRenderClockInPlace {
    TestRenderClockInPlace() { SetRenderClock(TestRenderClock); }
    ~TestRenderClockInPlace() { SetRenderClock(nullptr); }
};

// A host that keeps rendering the last rows after the music stopped: they keep the lights as
// the music left them for half a second, then every light a frame sets goes dark once, as a
// silent frame leaves it (the logo and SLI lights' two sets, both 0), and the driver hears
// nothing more; the first other rows light them at once. Silent rows are music however long
// they repeat.
TEST_F(PluginRun, RowsRepeatedForHalfASecondSetTheLightsDarkOnceThenNothing) {
    PLUGINCFG cfg = Quiet();
    cfg.Devices[0] = {1, 0, 0, kAttributeLogo, kChannelLeft, ""};
    cfg.Devices[1] = {1, 0, 1, kAttributeSli, kChannelRight, ""};  // a negative peak: no call while it plays
    cfg.Devices[2] = {1, 0, 2, kAttributeLogo, kChannelDisable, ""};
    cfg.Devices[3] = {0, 0, 3, kAttributeLogo, kChannelBoth, ""};
    Start(cfg);
    const TestRenderClockInPlace clock;
    struct Step {
        double atMs;
        int left, right;
        Sets sets;
    };
    const Sets playing = {{0, 0, 70}, {0, 0, 17}};
    const Step steps[] = {
        {1000, 90, -5, playing},  {1050, 90, -5, playing}, {1100, 90, -5, playing}, {1549, 90, -5, playing},
        {1550, 90, -5, {{0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {1, 1, 0}}},  // half a second since the first repeat
        {1600, 90, -5, {}},       {9000, 90, -5, {}},
        {9050, 60, 25, {{0, 0, 40}, {0, 0, 10}, {1, 1, 25}, {1, 1, 6}}},  // other rows: music again
        {9100, 60, 25, {{0, 0, 40}, {0, 0, 10}, {1, 1, 25}, {1, 1, 6}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "at " << step.atMs << " ms");
        g_RenderNow = step.atMs;
        EXPECT_EQ(Frame(step.left, step.right), step.sets);
        if (step.sets.empty()) {
            EXPECT_TRUE(DriverCalls().empty()) << "a driver call while the rows repeat";
        }
    }

    std::memset(module.waveformData, 0, sizeof(module.waveformData));
    for (double at : {9150.0, 9200.0, 12000.0, 60000.0}) {
        SCOPED_TRACE(testing::Message() << "silence at " << at << " ms");
        g_RenderNow = at;
        NvSim_ClearCalls();
        Render(&module);
        EXPECT_EQ(testrun::SetCalls(), Sets({{0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {1, 1, 0}}));
    }
}

// Only enabled slots with a known channel send anything; a slot with an unknown channel code
// sends nothing, and the slots after it still get their own values.
TEST_F(PluginRun, SlotsWithoutOutputMakeNoCall) {
    PLUGINCFG cfg = Quiet();
    const struct { int enable, channel; } slots[8] = {
        {1, kChannelLeft}, {0, kChannelLeft}, {1, kChannelDisable}, {1, 9},
        {1, -1},           {1, kChannelRight}, {1, 4},              {1, kChannelBoth},
    };
    for (int i = 0; i < 8; ++i) {
        cfg.Devices[i].Enable = slots[i].enable;
        cfg.Devices[i].Channel = slots[i].channel;
    }
    Start(cfg);
    EXPECT_EQ(Frame(25, 90), Sets({{0, 0, 25}, {0, 0, 6}, {5, 0, 70}, {5, 0, 17}, {7, 0, 30}, {7, 0, 7}}));
}

TEST_F(PluginRun, InitOpensEverySlotAndQuitReleasesEveryLink) {
    PLUGINCFG cfg = Quiet();
    cfg.Devices[0].Enable = 1;
    cfg.Devices[0].Channel = kChannelLeft;
    cfg.Devices[6].Display = 3;               // no such display
    cfg.Devices[7].Attribute = kAttributeSli;  // GPU 7 has no SLI bridge light
    WriteSettingsFile(cfg, settingsPath);
    g_LiveConfig = cfg;
    Init(&module);

    EXPECT_EQ(CountDriverCalls(kNvId_Initialize), 8);
    // Each slot that reached its GPU asked that GPU for the slot's light.
    std::vector<std::pair<int, int>> queried;
    for (const NvSimCall& call : DriverCalls())
        if (call.id == kNvId_GPU_QueryIlluminationSupport) queried.push_back({testrun::GpuOf(call), call.attribute});
    EXPECT_EQ(queried, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {7, 1}}));
    // The display's adapter names every slot that has its light.
    const char* names[8] = {"Sim GPU 0", "Sim GPU 0", "Sim GPU 0", "Sim GPU 0",
                            "Sim GPU 0", "Sim GPU 0", "Unknown",   "Unsupport"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_STREQ(g_LiveConfig.Devices[i].Name, names[i]) << "slot " << i;
        EXPECT_NE(g_Devices[i].hNvapi, nullptr) << "slot " << i;
    }

    Quit(&module);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(g_Devices[i].hNvapi, nullptr) << "slot " << i;
        EXPECT_EQ(g_Devices[i].pfnQueryInterface, nullptr) << "slot " << i;
    }
}

// A board with illumination zones only (an RGB zone that cycles, an RGBW one and a single
// colour one): a zone slot sets every zone once a frame, to the level / Decay (what a board
// that took both of a logo light's sets would show), each keeping its colour, and Quit gives
// the zones back as they were, byte for byte.
TEST_F(PluginRun, AZoneSlotDrivesEveryZoneAndQuitGivesThemBack) {
    NvSim_Reset();
    const int gpu = AddZoneBoard("Zone Board", {
        {NV_GPU_CLIENT_ILLUM_ZONE_TYPE_RGB, NV_GPU_CLIENT_ILLUM_CTRL_MODE_PIECEWISE_LINEAR, {10, 200, 30, 90, 7, 7}},
        {NV_GPU_CLIENT_ILLUM_ZONE_TYPE_RGBW, NV_GPU_CLIENT_ILLUM_CTRL_MODE_MANUAL, {1, 2, 3, 4, 80}},
        {NV_GPU_CLIENT_ILLUM_ZONE_TYPE_SINGLE_COLOR, NV_GPU_CLIENT_ILLUM_CTRL_MODE_MANUAL, {60}},
    });
    AddDisplayOf({gpu});
    const std::vector<NvSimZone> before = ZonesOf(gpu);
    ASSERT_EQ(before.size(), 3u);

    PLUGINCFG cfg = Quiet();
    cfg.Devices[0] = {1, 0, 0, kAttributeZones, kChannelLeft, ""};
    Start(cfg);
    EXPECT_STREQ(g_LiveConfig.Devices[0].Name, "Zone Board");
    testrun::SetWaveform(module, 90, 0);  // level 70, then 70 / 4
    NvSim_ClearCalls();
    Render(&module);
    std::vector<unsigned> set;
    for (const NvSimCall& call : DriverCalls()) {
        if (call.id != kNvId_GPU_ClientIllumZonesSetControl) continue;
        EXPECT_EQ(call.version, NV_GPU_CLIENT_ILLUM_ZONE_CONTROL_PARAMS_VER);
        EXPECT_EQ(call.index, 0u) << "bDefault set";
        set.push_back(call.value);
    }
    EXPECT_EQ(set, std::vector<unsigned>({17})) << "one set, the level the update ends on";
    const std::vector<NvSimZone> now = ZonesOf(gpu);
    ASSERT_EQ(now.size(), 3u);
    const size_t brightnessAt[3] = {3, 4, 0};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(now[i].mode, NV_GPU_CLIENT_ILLUM_CTRL_MODE_MANUAL);
        EXPECT_EQ(now[i].data[brightnessAt[i]], 17);
        EXPECT_EQ(std::memcmp(now[i].data, before[i].data, brightnessAt[i]), 0) << "the colour changed";
    }

    Quit(&module);
    const std::vector<NvSimZone> after = ZonesOf(gpu);
    ASSERT_EQ(after.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(std::memcmp(&after[i], &before[i], sizeof(NvSimZone)), 0) << "zone " << i << " not given back";
}

// A slot whose light could not be opened at Init stays dark for the whole run. Its object
// keeps what an earlier selection left (the GPU index, the display's handles), so without
// that rule the slot's sets went to another light: on a machine of one GPU, a slot on GPU 1
// or on a display that does not exist lit GPU 0's logo, also when the run before had opened
// GPU 0 for the same slot.
TEST_F(PluginRun, ASlotWhoseLightDidNotOpenStaysDarkForTheWholeRun) {
    NvSim_Reset();
    const int only = NvSim_AddGpu("Sim GPU 0", "Sim GPU 0", 920, 1, 1);
    NvSim_AddDisplay(&only, 1);
    PLUGINCFG cfg = Quiet();
    cfg.Devices[0] = {1, 0, 0, kAttributeLogo, kChannelLeft, ""};
    Start(cfg);
    ASSERT_EQ(Frame(90, 0), Sets({{0, kAttributeLogo, 70}, {0, kAttributeLogo, 17}}));
    Quit(&module);

    struct Case {
        const char* name;
        uint32_t display, gpu;
    };
    const Case cases[] = {{"GPU 1 of one", 0, 1}, {"display 3 of one", 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cfg.Devices[0].Display = c.display;
        cfg.Devices[0].GPU = c.gpu;
        Start(cfg);
        EXPECT_STREQ(g_LiveConfig.Devices[0].Name, "Unknown");
        EXPECT_EQ(Frame(90, 0), Sets());
        EXPECT_EQ(Frame(127, 127), Sets());
        Quit(&module);
    }
}

// A host that calls Init twice gets the lights of the second: each slot opens again (the
// first Init's links released, its zones given back first), so the lights keep following the
// music rather than going dark.
TEST_F(PluginRun, ASecondInitOpensTheLightsAgain) {
    PLUGINCFG cfg = Quiet();
    cfg.Devices[0] = {1, 0, 0, kAttributeLogo, kChannelLeft, ""};
    Start(cfg);
    cfg.Devices[0].GPU = 2;
    WriteSettingsFile(cfg, settingsPath);
    Init(&module);
    EXPECT_EQ(Frame(90, 0), Sets({{2, kAttributeLogo, 70}, {2, kAttributeLogo, 17}}));
}

// Frames before Init and after Quit (hosts call Render a few times around the end of the
// music) reach no light: nothing is set, and the zones Quit gave back stay the user's.
TEST_F(PluginRun, RenderOutsideARunTouchesNothing) {
    NvSim_Reset();
    const ZoneSpec single = {NV_GPU_CLIENT_ILLUM_ZONE_TYPE_SINGLE_COLOR, NV_GPU_CLIENT_ILLUM_CTRL_MODE_MANUAL, {60}};
    const int gpu = AddZoneBoard("Zone Board", {single}, true);
    AddDisplayOf({gpu});
    const std::vector<NvSimZone> users = ZonesOf(gpu);
    PLUGINCFG cfg = Quiet();
    cfg.Devices[0] = {1, 0, 0, kAttributeZones, kChannelLeft, ""};
    cfg.Devices[1] = {1, 0, 0, kAttributeLogo, kChannelRight, ""};
    WriteSettingsFile(cfg, settingsPath);
    g_LiveConfig = cfg;
    testrun::SetWaveform(module, 90, 90);

    NvSim_ClearCalls();
    EXPECT_EQ(Render(&module), 0);
    EXPECT_TRUE(DriverCalls().empty()) << "a frame before Init reached the driver";

    Init(&module);
    Render(&module);
    Quit(&module);
    ASSERT_EQ(ZonesOf(gpu).size(), 1u);
    ASSERT_EQ(std::memcmp(&ZonesOf(gpu)[0], &users[0], sizeof(NvSimZone)), 0);
    NvSim_ClearCalls();
    EXPECT_EQ(Render(&module), 0);
    EXPECT_TRUE(DriverCalls().empty()) << "a frame after Quit reached the driver";
    EXPECT_EQ(std::memcmp(&ZonesOf(gpu)[0], &users[0], sizeof(NvSimZone)), 0) << "the zones were taken again";
}

// A driver that refuses to take the zones back at Quit: the run still ends as usual.
TEST_F(PluginRun, QuitEndsTheRunWhenTheZonesCannotBeGivenBack) {
    NvSim_Reset();
    const ZoneSpec single = {NV_GPU_CLIENT_ILLUM_ZONE_TYPE_SINGLE_COLOR, NV_GPU_CLIENT_ILLUM_CTRL_MODE_MANUAL, {60}};
    AddDisplayOf({AddZoneBoard("Zone Board", {single})});
    PLUGINCFG cfg = Quiet();
    cfg.Devices[0] = {1, 0, 0, kAttributeZones, kChannelLeft, ""};
    Start(cfg);
    testrun::SetWaveform(module, 90, 0);
    Render(&module);
    NvSim_FailCall(kNvId_GPU_ClientIllumZonesSetControl, NVAPI_ERROR);
    Quit(&module);
    EXPECT_FALSE(g_RenderLock.IsCreated());
    EXPECT_EQ(g_Devices[0].hNvapi, nullptr);
    EXPECT_EQ(CountDriverCalls(kNvId_GPU_ClientIllumZonesSetControl), 2) << "one frame's set, then the refused one";
}

// With the render lock held elsewhere, Render neither waits nor drops the lights: it only
// loses the frame's stamp, and the failed try is counted.
TEST_F(PluginRun, RenderNeverWaitsForTheRenderLock) {
    PLUGINCFG cfg = testrun::DefaultSettings();  // player coordination on
    cfg.Devices[2].Enable = 1;
    cfg.Devices[2].Channel = kChannelRight;
    Start(cfg);
    ASSERT_EQ(g_Player.renderSeen, 0);
    const unsigned contention = g_RenderLock.Contention();

    testrun::LockHolder<CCS> holder(g_RenderLock);
    ASSERT_TRUE(holder.IsHolding());
    const DWORD start = GetTickCount();
    const Sets sets = Frame(0, 90);
    const DWORD took = GetTickCount() - start;
    holder.Release();

    EXPECT_LT(took, 1000u) << "Render waited for the lock";
    EXPECT_EQ(sets, Sets({{2, 0, 70}, {2, 0, 17}}));
    EXPECT_EQ(g_Player.renderSeen, 0) << "a stamp was made without the lock";
    EXPECT_EQ(g_RenderLock.Contention(), contention + 1);

    Frame(0, 90);
    EXPECT_EQ(g_Player.renderSeen, 1);
}

// The test program holds no dialog 101, so DialogBoxParamA fails with -1: that is no Apply.
TEST_F(PluginRun, ConfigWhoseDialogCannotBeCreatedChangesNothing) {
    PLUGINCFG cfg = Quiet();
    cfg.Devices[1].Enable = 1;
    cfg.Devices[1].Channel = kChannelBoth;
    Start(cfg);
    const std::string fileBefore = TempFolder::ReadBytes(settingsPath);
    ASSERT_FALSE(fileBefore.empty());
    g_WorkConfig = testrun::DefaultSettings();  // a working copy the dialog never filled
    g_WorkConfig.Decay = 7;
    for (DEVICECFG& slot : g_WorkConfig.Devices) slot = {1, 9, 9, 1, kChannelLeft, "junk"};

    Config(&module);

    EXPECT_EQ(DriverCalls().size(), 0u) << "Init or Quit ran";
    EXPECT_TRUE(g_RenderLock.IsCreated());
    for (const CNVGF& device : g_Devices) EXPECT_NE(device.hNvapi, nullptr);
    EXPECT_EQ(TempFolder::ReadBytes(settingsPath), fileBefore) << "the settings were saved";
    EXPECT_EQ(g_LiveConfig.Decay, 4u);
    EXPECT_STREQ(g_LiveConfig.Devices[1].Name, "Sim GPU 0");
    EXPECT_EQ(Frame(25, 90), Sets({{1, 0, 30}, {1, 0, 7}}));

    Config(&module);  // the busy flag was cleared: a second Config runs and returns as well
    EXPECT_EQ(TempFolder::ReadBytes(settingsPath), fileBefore);
}

// Frames at the host's pace, levels at the module's. A host that renders every 10 ms into
// "Normal response" (50 ms): the lights are set on the frames that are due (the first, then
// one every 50 ms on average, never closer than 50 ms less the tolerance), each time to the
// loudest value held since the last update, so the one-frame spike at 30 ms reaches the light;
// the other frames make no call at all.
TEST_F(PluginRun, AHostFasterThanTheModuleGetsTheModulesPaceAndEveryPeak) {
    SetRenderClock(TestRenderClock);
    module.delayMs = 50;
    PLUGINCFG cfg = Quiet();
    cfg.Devices[0] = {1, 0, 0, kAttributeLogo, kChannelLeft, ""};
    Start(cfg);
    const int peaks[] = {20, 5, 5, 90, 5, 10, 5, 5, 5, 5, 30, 5, 5, 5, -4, -4, -4, -4, -4, -4};
    std::vector<Sets> frames;
    for (int i = 0; i < static_cast<int>(sizeof peaks / sizeof peaks[0]); ++i) {
        g_RenderNow = 1000 + 10.0 * i;
        frames.push_back(Frame(peaks[i], 0));
    }
    std::vector<Sets> expected(frames.size());
    expected[0] = Sets({{0, 0, 20}, {0, 0, 5}});    // the run's first frame
    expected[4] = Sets({{0, 0, 70}, {0, 0, 17}});   // 40 ms: the spike of 30 ms
    expected[9] = Sets({{0, 0, 10}, {0, 0, 2}});    // 90 ms: the loudest of 50 to 90 ms
    expected[14] = Sets({{0, 0, 30}, {0, 0, 7}});   // 140 ms: 100 to 140 ms, negative peaks not counting
    // 190 ms, an update: every frame since 150 ms gave a negative peak, so the light keeps its level.
    EXPECT_EQ(frames, expected);
}

// Hosts as slow as the module or slower set the lights on every frame as before: Winamp's own
// pace (Render, then a sleep of delayMs, which a coarse system timer may end a tick early or
// late), and a host that renders less often than the module asks.
TEST_F(PluginRun, WinampsPaceAndSlowerHostsSetTheLightsOnEveryFrame) {
    struct Row {
        const char* host;
        int delayMs;
        std::vector<double> gaps;  // between two frames, ms
    };
    const Row rows[] = {
        {"High response on a 15.6 ms timer", 25, {15.7, 31.25, 31.25, 31.3, 31.25, 46.9, 31.25}},
        {"Normal response on a 15.6 ms timer", 50, {46.9, 62.5, 62.5, 47.0, 62.5, 62.6, 46.9}},
        {"Low response on a 15.6 ms timer", 200, {187.6, 203.1, 203.2, 203.1, 187.5, 203.1}},
        {"Normal response on a fine timer", 50, {50.1, 50.2, 50.1, 50.1, 50.3, 50.1, 50.2}},
        {"a host slower than the module", 25, {200, 180, 220, 400, 35}},
        {"a module without a pace", 0, {1, 1, 0, 2}},
    };
    SetRenderClock(TestRenderClock);
    PLUGINCFG cfg = Quiet();
    cfg.Devices[0] = {1, 0, 0, kAttributeLogo, kChannelLeft, ""};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.host);
        module.delayMs = row.delayMs;
        g_RenderNow = 5000;
        Start(cfg);
        int peak = 0;
        EXPECT_EQ(Frame(peak, 0).size(), 2u);
        for (double gap : row.gaps) {
            g_RenderNow += gap;
            peak = (peak + 7) % 30;
            const unsigned level = static_cast<unsigned>(peak);
            EXPECT_EQ(Frame(peak, 0), Sets({{0, 0, level}, {0, 0, level / 4}})) << "at " << g_RenderNow - 5000 << " ms";
        }
        Quit(&module);
    }
}

// The zones of a GPU get a set at most once per ZoneGap: an update whose set would come too
// soon waits, a frame after the gap sends it (an update or not), and Quit waits out the gap
// for the level still waiting and for the user's lighting, which both reach the board.
TEST_F(PluginRun, ZoneSetsWaitOutTheGapAndTheRunsEndDropsNone) {
    NvSim_Reset();
    const ZoneSpec single = {NV_GPU_CLIENT_ILLUM_ZONE_TYPE_SINGLE_COLOR, NV_GPU_CLIENT_ILLUM_CTRL_MODE_MANUAL, {60}};
    AddDisplayOf({AddZoneBoard("Zone Board", {single})});
    SetRenderClock(TestRenderClock);
    module.delayMs = 50;
    PLUGINCFG cfg = Quiet();
    cfg.ZoneGap = 45;
    cfg.Devices[0] = {1, 0, 0, kAttributeZones, kChannelLeft, ""};
    g_RenderNow = 1000;
    Start(cfg);
    auto zoneSets = [] {
        std::vector<unsigned> levels;
        for (const NvSimCall& call : DriverCallsOf(kNvId_GPU_ClientIllumZonesSetControl)) levels.push_back(call.value);
        return levels;
    };
    struct Step {
        double at;
        int peak;
        std::vector<unsigned> zones;  // the frame's zone sets
    };
    const Step steps[] = {
        {1000, 90, {17}},  // the first update: set at once
        {1010, 127, {}},   // sooner than the module's pace: held
        {1040, 40, {}},    // an update (100 / 4 = 25), but 40 ms after the last set: it waits
        {1050, 0, {25}},   // no update, but the gap is over: the waiting level goes
        {1060, 120, {}},
        {1090, 0, {}},     // an update (25 again), 40 ms after the last set: waits
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at);
        g_RenderNow = step.at;
        testrun::SetWaveform(module, step.peak, 0);
        NvSim_ClearCalls();
        Render(&module);
        EXPECT_EQ(zoneSets(), step.zones);
    }
    NvSim_ClearCalls();
    Quit(&module);  // the clock stands still: Quit waits out the gap on the fine clock
    EXPECT_EQ(zoneSets(), std::vector<unsigned>({25, 60})) << "the last level, then the user's lighting";
}

// A track that stops while frames come faster than the module's pace: the lights go dark at
// the frame where the repeat reaches half a second, due or not; a zone light's dark set waits
// out its gap and goes with the stopped frames; music that comes back sets the lights at once.
TEST_F(PluginRun, AStoppedTrackDarkensAtOnceWhateverThePace) {
    NvSim_Reset();
    const ZoneSpec single = {NV_GPU_CLIENT_ILLUM_ZONE_TYPE_SINGLE_COLOR, NV_GPU_CLIENT_ILLUM_CTRL_MODE_MANUAL, {60}};
    AddDisplayOf({AddZoneBoard("Zone Board", {single}, true)});
    SetRenderClock(TestRenderClock);
    module.delayMs = 50;
    PLUGINCFG cfg = Quiet();
    cfg.ZoneGap = 45;
    cfg.Devices[0] = {1, 0, 0, kAttributeLogo, kChannelLeft, ""};
    cfg.Devices[1] = {1, 0, 0, kAttributeZones, kChannelLeft, ""};
    g_RenderNow = 1000;
    Start(cfg);
    struct Calls {
        Sets logo;
        std::vector<unsigned> zones;
        bool operator==(const Calls& other) const { return logo == other.logo && zones == other.zones; }
    };
    std::map<int, Calls> calls;  // by the frame's time, the frames that called the driver
    auto frame = [&](int at, int peak) {
        g_RenderNow = at;
        Calls made;
        made.logo = Frame(peak, 0);
        for (const NvSimCall& call : DriverCallsOf(kNvId_GPU_ClientIllumZonesSetControl))
            made.zones.push_back(call.value);
        if (!made.logo.empty() || !made.zones.empty()) calls[at] = made;
    };
    for (int at = 1000; at < 2000; at += 10) frame(at, 90);  // the same rows from 1010 ms on
    frame(2000, 60);
    EXPECT_EQ(calls[1490], (Calls{{{0, 0, 70}, {0, 0, 17}}, {}})) << "the last update of the music";
    EXPECT_EQ(calls[1510], (Calls{{{0, 0, 0}, {0, 0, 0}}, {}})) << "half a second of the same rows";
    // The zones' sets go a frame after each update (45 ms after the last), the last at 1500 ms.
    EXPECT_EQ(calls[1500], (Calls{{}, {17}}));
    EXPECT_EQ(calls[1550], (Calls{{}, {0}})) << "the zones' dark set, after their gap";
    EXPECT_EQ(calls.rbegin()->first, 2000) << "a call while the track stood still";
    EXPECT_EQ(std::prev(calls.end(), 2)->first, 1550) << "a call while the track stood still";
    EXPECT_EQ(calls[2000], (Calls{{{0, 0, 40}, {0, 0, 10}}, {10}})) << "the music back, at once";
}

}  // namespace
