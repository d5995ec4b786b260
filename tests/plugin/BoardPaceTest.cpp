// A run on boards with a real board's pace (the simulated driver's board model): zones that
// ignore a set coming sooner than 30 ms after the last one they took, and driver calls that
// take 5 ms each. Frames come on the real clock at a host's pace: Winamp's at "High response"
// (a frame, then a sleep of 25 ms) and a decoder's (a frame every 13 ms).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <vector>

#include "plugin/Lifecycle.h"
#include "plugin/PlayerClock.h"
#include "plugin/PluginState.h"
#include "plugin/Render.h"
#include "support/FineClock.h"
#include "tests/common/DriverLog.h"
#include "tests/common/SettingsFile.h"
#include "tests/gpu/SimFixture.h"
#include "tests/plugin/PluginRun.h"
#include "tests/plugin/RunFixture.h"
#include "tests/plugin/SimMachine.h"

namespace {

constexpr uint32_t kBoardGapMs = 30;  // what boards need, and ZoneGap's default

const ZoneSpec kSingleZone = {NV_GPU_CLIENT_ILLUM_ZONE_TYPE_SINGLE_COLOR, NV_GPU_CLIENT_ILLUM_CTRL_MODE_MANUAL, {60}};

struct ZoneSet {
    unsigned level;
    bool ignored;
    bool operator==(const ZoneSet& other) const { return level == other.level && ignored == other.ignored; }
};

std::vector<ZoneSet> ZoneSets() {
    std::vector<ZoneSet> sets;
    for (const NvSimCall& call : DriverCallsOf(kNvId_GPU_ClientIllumZonesSetControl))
        sets.push_back({call.value, call.ignored != 0});
    return sets;
}

int Ignored(const std::vector<ZoneSet>& sets) {
    int ignored = 0;
    for (const ZoneSet& set : sets) ignored += set.ignored ? 1 : 0;
    return ignored;
}

struct BoardPace : RunFixture {
    void SetUp() override {
        RunFixture::SetUp();
        NvSim_Reset();
    }

    // `gpus` boards of one zone each, with a board's gap, on one display.
    std::vector<int> ZoneBoards(int gpus) {
        std::vector<int> ids;
        for (int i = 0; i < gpus; ++i) {
            ids.push_back(AddZoneBoard("Zone Board", {kSingleZone}));
            NvSim_SetZoneGap(ids.back(), kBoardGapMs);
        }
        NvSim_AddDisplay(ids.data(), gpus);
        return ids;
    }

    void Start(const PLUGINCFG& cfg, int delayMs) {
        module.delayMs = delayMs;
        RunFixture::Start(cfg);
    }

    static PLUGINCFG Settings(int attribute, int slots) {
        PLUGINCFG cfg = testrun::DefaultSettings();
        cfg.PlayerEnable = 0;
        cfg.ZoneGap = kBoardGapMs;
        for (int i = 0; i < slots; ++i)
            cfg.Devices[i] = {1, 0, static_cast<uint32_t>(i), attribute, i % 2 ? kChannelRight : kChannelLeft, ""};
        return cfg;
    }

    // Plays `ms` of a changing waveform: Winamp's pace (a frame, then a sleep of `sleepMs`) or
    // a decoder's (a frame every `sleepMs` on the clock, at once when late). Returns how many
    // driver calls each frame made.
    std::vector<int> Play(double ms, DWORD sleepMs, bool decoder) {
        std::vector<int> calls;
        const double start = FineClockMs();
        for (int frame = 0; FineClockMs() - start < ms; ++frame) {
            testrun::SetWaveform(module, (frame * 37) % 128, (frame * 53) % 128);
            const int before = NvSim_CallCount();
            Render(&module);
            calls.push_back(NvSim_CallCount() - before);
            if (!decoder) {
                Sleep(sleepMs);
                continue;
            }
            const double next = start + (frame + 1) * static_cast<double>(sleepMs);
            const double now = FineClockMs();
            if (next > now) Sleep(static_cast<DWORD>(next - now));
        }
        return calls;
    }
};

// A board's zones take every set of a run: at "High response" a frame every 25 ms set them 80
// times a second (two sets a frame), and a board with a 30 ms gap ignored most of them; now
// one set per update, never two within the gap, whatever the host's pace.
TEST_F(BoardPace, NoZoneSetIsIgnoredOverATrackAtHighResponse) {
    struct Row {
        const char* host;
        DWORD sleepMs;
        bool decoder;
    };
    for (const Row& row : {Row{"Winamp", 25, false}, Row{"a decoder", 13, true}}) {
        SCOPED_TRACE(row.host);
        NvSim_Reset();
        ZoneBoards(2);
        Start(Settings(kAttributeZones, 2), 25);
        Play(1500, row.sleepMs, row.decoder);
        Quit(&module);
        const std::vector<ZoneSet> sets = ZoneSets();
        EXPECT_EQ(Ignored(sets), 0);
        EXPECT_GE(sets.size(), 2u * 20u) << "too few sets reached the boards";
    }
}

// The run's end: the level still waiting for its gap and the user's lighting both reach the
// board (Quit waits out the gap), with Quit right after the last frame.
TEST_F(BoardPace, TheLastLevelAndTheUsersLightingReachTheBoard) {
    const int gpu = ZoneBoards(1)[0];
    const std::vector<NvSimZone> users = ZonesOf(gpu);
    Start(Settings(kAttributeZones, 1), 0);  // no pace: every frame an update
    testrun::SetWaveform(module, 90, 0);     // 70 / 4
    Render(&module);
    testrun::SetWaveform(module, 127, 0);    // 100 / 4, inside the gap: it waits
    Render(&module);
    Quit(&module);
    EXPECT_EQ(ZoneSets(), (std::vector<ZoneSet>{{17, false}, {25, false}, {60, false}}));
    const std::vector<NvSimZone> now = ZonesOf(gpu);
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(std::memcmp(&now[0], &users[0], sizeof(NvSimZone)), 0) << "the user's lighting did not arrive";
}

// A board whose every driver call takes 5 ms, eight lights, a decoder host at 77 frames a second
// into "Normal response": the frames between two updates make no driver call at all, and no
// frame makes more than one update's calls (two sets of a logo or SLI light, each with its
// support query; one set of a zone light with its query), so none waits for more than that.
TEST_F(BoardPace, AFrameMakesAtMostOneUpdatesCallsOnASlowBoard) {
    struct Row {
        const char* lights;
        int attribute;
        int callsPerUpdate;
    };
    for (const Row& row : {Row{"logo and SLI", kAttributeLogo, 8 * 4}, Row{"zones", kAttributeZones, 8 * 2}}) {
        SCOPED_TRACE(row.lights);
        NvSim_Reset();
        if (row.attribute == kAttributeZones) {
            ZoneBoards(8);
        } else {
            testrun::EightGpuMachine();
        }
        PLUGINCFG cfg = Settings(row.attribute, 8);
        if (row.attribute == kAttributeLogo)
            for (int i = 0; i < 8; i += 2)
                cfg.Devices[i + 1] = {1, 0, static_cast<uint32_t>(i), kAttributeSli, kChannelRight, ""};
        Start(cfg, 50);
        NvSim_SetCallTime(5);
        const std::vector<int> calls = Play(1000, 13, true);
        NvSim_SetCallTime(0);
        int updates = 0;
        for (int count : calls) {
            if (count == 0) continue;
            ++updates;
            EXPECT_EQ(count, row.callsPerUpdate);
        }
        EXPECT_GE(updates, 4);
        EXPECT_LE(updates, 21) << "more than one update every 50 ms";
        EXPECT_EQ(Ignored(ZoneSets()), 0);
    }
}

}  // namespace
