// The settings dialog's Test button, driven as a user would on the simulated driver: the shown
// slot's light pulses full and dark on the dialog's timer while the dialog goes on answering,
// every write a board's zones get keeps the gap they need, the light gets the user's lighting
// back however the pulse ends, and the status line says why a test could not run.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dialog/Resource.h"
#include "gpu/LightPulse.h"
#include "support/FineClock.h"
#include "tests/common/DriverLog.h"
#include "tests/dialog/SettingsDialogDriver.h"
#include "tests/dialog/SettingsDialogFixture.h"
#include "tests/gpu/SimFixture.h"

namespace {

using namespace dialogtest;

// Waits until `done` holds, at most `timeoutMs`.
bool WaitUntil(const std::function<bool()>& done, double timeoutMs = 5000) {
    const double start = FineClockMs();
    while (!done()) {
        if (FineClockMs() - start > timeoutMs) return false;
        Sleep(5);
    }
    return true;
}

// The writes a light of `attribute` got: the sets of the logo or SLI light, the zones' writes.
std::vector<NvSimCall> WritesOf(int32_t attribute) {
    if (attribute == kAttributeZones) return DriverCallsOf(kNvId_GPU_ClientIllumZonesSetControl);
    std::vector<NvSimCall> writes;
    for (const NvSimCall& call : DriverCallsOf(kNvId_GPU_SetIllumination))
        if (call.attribute == attribute) writes.push_back(call);
    return writes;
}

std::vector<uint32_t> Levels(const std::vector<NvSimCall>& writes) {
    std::vector<uint32_t> levels;
    for (const NvSimCall& call : writes) levels.push_back(call.value);
    return levels;
}

// No write came sooner after the one before than a board's zones take.
void ExpectGaps(const std::vector<NvSimCall>& writes) {
    for (size_t i = 1; i < writes.size(); ++i)
        EXPECT_GE(writes[i].answeredMs - writes[i - 1].answeredMs, kBoardZoneGapMs) << "write " << i;
}

bool SameZones(const std::vector<NvSimZone>& a, const std::vector<NvSimZone>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(NvSimZone)) == 0;
}

class DialogLightTest : public SettingsDialog {
protected:
    // An empty machine but for one display reaching one board with the logo light, the SLI
    // light (unless `sli` is false) and two zones in the user's colours; slot 0 names the
    // light of `attribute` on it.
    void UseBoard(int32_t attribute, bool sli = true) {
        NvSim_Reset();
        gpu = NvSim_AddGpu("GeForce Lights", "GeForce Lights", 920, 1, sli ? 1 : 0);
        const uint8_t rgb[] = {10, 20, 30, 40};
        const uint8_t single[] = {60};
        NvSim_AddZone(gpu, NV_GPU_CLIENT_ILLUM_ZONE_TYPE_RGB, NV_GPU_CLIENT_ILLUM_CTRL_MODE_MANUAL, rgb, 4);
        NvSim_AddZone(gpu, NV_GPU_CLIENT_ILLUM_ZONE_TYPE_SINGLE_COLOR, NV_GPU_CLIENT_ILLUM_CTRL_MODE_MANUAL, single, 1);
        AddDisplayOf({gpu});
        usersLighting = ZonesOf(gpu);
        PLUGINCFG cfg = Baseline();
        cfg.Devices[0].Attribute = attribute;
        UseSettings(cfg);
    }

    int gpu = -1;
    std::vector<NvSimZone> usersLighting;
};

// Each kind through the one interface: full, dark, ... full, seven sets in two seconds, each
// far enough from the one before; the zones then get the user's colours back. The click
// returns at once: the pulse runs on the dialog's timer, and the dialog keeps answering.
TEST_F(DialogLightTest, TestPulsesTheShownLightThenGivesItBack) {
    for (int32_t attribute : {kAttributeLogo, kAttributeSli, kAttributeZones}) {
        SCOPED_TRACE(attribute);
        UseBoard(kAttributeLogo);  // the attribute is chosen in the dialog
        double clicked = 0;
        session.Run(module, [&](HWND dialog) {
            // The light as the controls show it, not yet stored.
            Choose(dialog, IDC_ATTRIBUTE, attribute);
            clicked = FineClockMs();
            Click(dialog, IDC_TEST);
            EXPECT_LT(FineClockMs() - clicked, 1000) << "the click waited for the pulse";
            EXPECT_EQ(Text(dialog, IDC_TEST), "Stop");
            EXPECT_EQ(Text(dialog, IDC_DETECT_STATUS), "Testing the light.");
            EXPECT_TRUE(WaitUntil([&] { return WritesOf(attribute).size() >= 2; }));
            const double asked = FineClockMs();
            EXPECT_EQ(SendMessageA(dialog, WM_NULL, 0, 0), 0);
            EXPECT_LT(FineClockMs() - asked, 1000) << "the dialog answers while the light pulses";
            EXPECT_TRUE(WaitUntil([&] { return Text(dialog, IDC_TEST) == "Test"; }));
            EXPECT_EQ(Text(dialog, IDC_DETECT_STATUS), "") << "the scan's text (none) again";
            Cancel(dialog);
        });

        const std::vector<NvSimCall> writes = WritesOf(attribute);
        std::vector<uint32_t> want = {100, 0, 100, 0, 100, 0, 100};
        if (attribute == kAttributeZones) want.push_back(40);  // the first zone's own brightness
        EXPECT_EQ(Levels(writes), want);
        ExpectGaps(writes);
        ASSERT_GE(writes.size(), 7u);
        EXPECT_GE(writes[6].answeredMs - clicked, 6 * kPulsePhaseMs) << "the last phase begins 1.7 s in";
        EXPECT_TRUE(SameZones(ZonesOf(gpu), usersLighting));
        for (int32_t other : {kAttributeLogo, kAttributeSli, kAttributeZones}) {
            if (other != attribute) {
                EXPECT_TRUE(WritesOf(other).empty()) << "only the shown light: " << other;
            }
        }
    }
}

// A test that could not run, or that the driver refused, says why until another slot is
// shown. A refused set ends the pulse, and the zones still get their give-back, after the gap.
TEST_F(DialogLightTest, ATestThatCannotRunSaysWhyOnTheStatusLine) {
    struct Row {
        const char* name;
        int32_t attribute;
        uint32_t display;
        uint32_t failing;  // the call the driver refuses (0: none)
        bool sli;          // the board has the SLI light
        const char* status;
        size_t writes;     // the writes the light got
    };
    const Row rows[] = {
        {"no driver", kAttributeLogo, 0, kNvId_Initialize, true, "Test: no NVIDIA driver.", 0},
        {"no such display", kAttributeLogo, 3, 0, true, "Test: no such GPU.", 0},
        {"the GPU lacks the light", kAttributeSli, 0, 0, false, "Test: GPU lacks the light.", 0},
        {"the zones won't open", kAttributeZones, 0, kNvId_GPU_ClientIllumZonesGetControl, true,
         "Test: the driver refused.", 0},
        {"the logo's set refused", kAttributeLogo, 0, kNvId_GPU_SetIllumination, true, "Test: the driver refused.", 1},
        {"the zones' set refused", kAttributeZones, 0, kNvId_GPU_ClientIllumZonesSetControl, true,
         "Test: the driver refused.", 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UseBoard(row.attribute, row.sli);
        PLUGINCFG cfg = Baseline();
        cfg.Devices[0].Attribute = row.attribute;
        cfg.Devices[0].Display = row.display;
        UseSettings(cfg);
        if (row.failing) NvSim_FailCall(row.failing, NVAPI_ERROR);

        session.Run(module, [&](HWND dialog) {
            Click(dialog, IDC_TEST);
            EXPECT_TRUE(WaitUntil([&] { return Text(dialog, IDC_TEST) == "Test"; }));
            EXPECT_EQ(Text(dialog, IDC_DETECT_STATUS), row.status);
            Choose(dialog, IDC_DEVICE_LIST, 1);
            EXPECT_EQ(Text(dialog, IDC_DETECT_STATUS), "") << "another slot: the scan's text again";
            Cancel(dialog);
        });
        const std::vector<NvSimCall> writes = WritesOf(row.attribute);
        EXPECT_EQ(writes.size(), row.writes);
        ExpectGaps(writes);
    }
}

// However a pulse ends early (Test pressed again, another slot shown, Apply, Cancel), the
// zones get the user's colours back at once, after no less than the gap, and nothing more is
// written. A pulse started right after a stop waits out the gap before its first set.
TEST_F(DialogLightTest, APulseEndedEarlyGivesTheZonesBackAndWritesNoMore) {
    enum class End { kTestAgain, kAnotherSlot, kApply, kCancel };
    struct Row {
        const char* name;
        End end;
    };
    const Row rows[] = {{"Test pressed again", End::kTestAgain},
                        {"another slot shown", End::kAnotherSlot},
                        {"Apply", End::kApply},
                        {"Cancel", End::kCancel}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UseBoard(kAttributeZones);
        double started = 0;
        session.Run(module, [&](HWND dialog) {
            started = FineClockMs();
            Click(dialog, IDC_TEST);
            EXPECT_TRUE(WaitUntil([&] { return WritesOf(kAttributeZones).size() >= 2; }));
            switch (row.end) {
                case End::kTestAgain:
                    Click(dialog, IDC_TEST);
                    EXPECT_EQ(Text(dialog, IDC_TEST), "Test");
                    EXPECT_TRUE(SameZones(ZonesOf(gpu), usersLighting)) << "given back";
                    // At once a new pulse, whose first set keeps the gap after the give-back.
                    Click(dialog, IDC_TEST);
                    EXPECT_TRUE(WaitUntil([&] { return WritesOf(kAttributeZones).size() >= 4; }));
                    started = FineClockMs();
                    Cancel(dialog);
                    break;
                case End::kAnotherSlot:
                    Choose(dialog, IDC_DEVICE_LIST, 1);
                    EXPECT_EQ(Text(dialog, IDC_TEST), "Test");
                    EXPECT_EQ(Text(dialog, IDC_DETECT_STATUS), "");
                    EXPECT_TRUE(SameZones(ZonesOf(gpu), usersLighting)) << "given back";
                    // Kept open past the time the pulse would have ended.
                    Sleep(static_cast<DWORD>(kPulseMs + 200 - (FineClockMs() - started)));
                    Cancel(dialog);
                    break;
                case End::kApply: Apply(dialog); break;
                case End::kCancel: Cancel(dialog); break;
            }
        });
        EXPECT_TRUE(SameZones(ZonesOf(gpu), usersLighting)) << "the user's lighting after the dialog";
        const std::vector<NvSimCall> writes = WritesOf(kAttributeZones);
        ExpectGaps(writes);
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(writes.back().value, 40u) << "the last write is the give-back";
        EXPECT_LT(writes.size(), row.end == End::kTestAgain ? 8u : 7u) << "the pulse went on";
        if (row.end == End::kApply) {
            EXPECT_EQ(FileInt("DEVICE0", "Attribute"), kAttributeZones) << "Apply saved";
        }
        // Nothing comes after the dialog has ended, up to when the pulse would have ended.
        const size_t count = writes.size();
        const double left = kPulseMs + 200 - (FineClockMs() - started);
        if (left > 0) Sleep(static_cast<DWORD>(left));
        EXPECT_EQ(WritesOf(kAttributeZones).size(), count);
    }
}

}  // namespace
