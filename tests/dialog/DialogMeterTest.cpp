// The meter's settings in the settings dialog: the group for every light (gain, auto gain,
// response, delay) and the shown slot's band and zone colour, shown from the file, edited as
// a user edits them, saved on Apply through the table of keys and left alone on Cancel; the
// colour button opens the system's colour chooser.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dialog/Resource.h"
#include "meter/MeterSettings.h"
#include "settings/PluginCfg.h"
#include "tests/common/TempFolder.h"
#include "tests/dialog/SettingsDialogDriver.h"
#include "tests/dialog/SettingsDialogFixture.h"

namespace {

using namespace dialogtest;

// The colour list's ways, in order.
constexpr int kOwnColours = 0;
constexpr int kOneColour = 1;
constexpr int kByLevel = 2;

class DialogMeter : public SettingsDialog {
protected:
    // The key's text in the file, or "(none)" when the file has no such line.
    std::string FileText(const char* section, const char* key) {
        char value[64] = "";
        GetPrivateProfileStringA(section, key, "(none)", value, sizeof value, iniPath.c_str());
        return value;
    }
    int SignedNumber(HWND dialog, int id) { return static_cast<int>(GetDlgItemInt(dialog, id, nullptr, TRUE)); }
};

TEST_F(DialogMeter, TheListsHoldTheirEntriesInCodeOrderAndTheUpDownsTheirRanges) {
    session.Run(module, [&](HWND dialog) {
        struct List { int id; std::vector<std::string> entries; };
        const List lists[] = {
            {IDC_RESPONSE, {"Original", "VU", "Peak"}},
            {IDC_BAND, {"All", "Bass", "Mid", "Treble"}},
            {IDC_COLOUR, {"Own colours", "One colour", "By level"}},
        };
        for (const List& list : lists) {
            ASSERT_EQ(SendDlgItemMessageA(dialog, list.id, CB_GETCOUNT, 0, 0), static_cast<LRESULT>(list.entries.size()));
            for (size_t i = 0; i < list.entries.size(); ++i)
                EXPECT_EQ(ListEntry(dialog, list.id, static_cast<int>(i)), list.entries[i]);
        }
        struct Spin { int edit, spin, low, high; };
        for (const Spin& row : {Spin{IDC_GAIN, IDC_GAIN_SPIN, -12, 24}, Spin{IDC_DELAY, IDC_DELAY_SPIN, 0, 500}}) {
            const LRESULT range = SendDlgItemMessageA(dialog, row.spin, UDM_GETRANGE, 0, 0);
            EXPECT_EQ(static_cast<short>(HIWORD(range)), row.low);
            EXPECT_EQ(static_cast<short>(LOWORD(range)), row.high);
            SetDlgItemInt(dialog, row.edit, static_cast<UINT>(row.low), TRUE);
            SendMessageA(GetDlgItem(dialog, row.edit), WM_KEYDOWN, VK_DOWN, 0);
            EXPECT_EQ(SignedNumber(dialog, row.edit), row.low) << "arrow down at the bottom";
            SendMessageA(GetDlgItem(dialog, row.edit), WM_KEYDOWN, VK_UP, 0);
            EXPECT_EQ(SignedNumber(dialog, row.edit), row.low + 1) << "arrow up inside the range";
        }
        Cancel(dialog);
    });
}

// Every meter key shown from the file, edited (the global ones once, the slot ones in two
// slots, switching between them), applied and found in the file; keys back at their defaults
// leave the file.
TEST_F(DialogMeter, EachKeyIsShownFromTheFileAndApplySavesItsEdits) {
    PLUGINCFG cfg = Baseline();
    cfg.Gain = 6;
    cfg.AutoGain = 1;
    cfg.Response = kResponsePeak;
    cfg.Delay = 120;
    cfg.DeviceMeters[0].Band = kBandBass;
    std::snprintf(cfg.DeviceMeters[0].Colour, sizeof cfg.DeviceMeters[0].Colour, "FF8000");
    std::snprintf(cfg.DeviceMeters[2].Colour, sizeof cfg.DeviceMeters[2].Colour, "level");
    UseSettings(cfg);

    session.Run(module, [&](HWND dialog) {
        EXPECT_EQ(SignedNumber(dialog, IDC_GAIN), 6);
        EXPECT_TRUE(Checked(dialog, IDC_AUTO_GAIN));
        EXPECT_EQ(Selection(dialog, IDC_RESPONSE), kResponsePeak);
        EXPECT_EQ(SignedNumber(dialog, IDC_DELAY), 120);
        EXPECT_EQ(Selection(dialog, IDC_BAND), kBandBass);
        EXPECT_EQ(Selection(dialog, IDC_COLOUR), kOneColour);

        SetDlgItemTextA(dialog, IDC_GAIN, "-12");
        Click(dialog, IDC_AUTO_GAIN);
        Choose(dialog, IDC_RESPONSE, kResponseVu);
        SetDlgItemInt(dialog, IDC_DELAY, 500, FALSE);
        Choose(dialog, IDC_COLOUR, kByLevel);

        Choose(dialog, IDC_DEVICE_LIST, 2);
        EXPECT_EQ(Selection(dialog, IDC_BAND), kBandAll);
        EXPECT_EQ(Selection(dialog, IDC_COLOUR), kByLevel);
        Choose(dialog, IDC_BAND, kBandTreble);
        Choose(dialog, IDC_COLOUR, kOneColour);  // the colour the swatch holds: slot 0's

        Choose(dialog, IDC_DEVICE_LIST, 0);
        EXPECT_EQ(Selection(dialog, IDC_BAND), kBandBass) << "slot 0 keeps its edits";
        EXPECT_EQ(Selection(dialog, IDC_COLOUR), kByLevel);
        Choose(dialog, IDC_BAND, kBandAll);
        Apply(dialog);
    });

    struct Row { const char* section; const char* key; const char* saved; };
    const Row rows[] = {
        {"GLOBAL", "Gain", "-12"},       {"GLOBAL", "AutoGain", "(none)"}, {"GLOBAL", "Response", "1"},
        {"GLOBAL", "Delay", "500"},      {"DEVICE0", "Band", "(none)"},    {"DEVICE0", "Colour", "level"},
        {"DEVICE2", "Band", "3"},        {"DEVICE2", "Colour", "FF8000"},  {"DEVICE1", "Colour", "(none)"},
    };
    for (const Row& row : rows) EXPECT_EQ(FileText(row.section, row.key), row.saved) << row.section << "/" << row.key;
    EXPECT_EQ(g_LiveConfig.Gain, -12);
    EXPECT_EQ(g_LiveConfig.Delay, 500);
    EXPECT_STREQ(g_LiveConfig.DeviceMeters[2].Colour, "FF8000");
}

TEST_F(DialogMeter, CancelAfterMeterEditsLeavesTheFileAlone) {
    const std::string before = TempFolder::ReadBytes(iniPath);
    session.Run(module, [&](HWND dialog) {
        SetDlgItemInt(dialog, IDC_GAIN, 9, TRUE);
        Click(dialog, IDC_AUTO_GAIN);
        Choose(dialog, IDC_RESPONSE, kResponseVu);
        Choose(dialog, IDC_BAND, kBandMid);
        Choose(dialog, IDC_COLOUR, kByLevel);
        Choose(dialog, IDC_DEVICE_LIST, 1);  // stores slot 0 into the working copy
        Cancel(dialog);
    });
    EXPECT_EQ(TempFolder::ReadBytes(iniPath), before);
    EXPECT_EQ(g_LiveConfig.Gain, 0);
    EXPECT_EQ(g_LiveConfig.DeviceMeters[0].Band, kBandAll);
}

// Choose... opens the system's colour chooser at the slot's colour; what is chosen there
// becomes the slot's one colour, and a cancelled chooser changes nothing.
TEST_F(DialogMeter, ChooseOpensTheSystemsChooserAtTheSlotsColourAndKeepsWhatIsChosen) {
    PLUGINCFG cfg = Baseline();
    std::snprintf(cfg.DeviceMeters[0].Colour, sizeof cfg.DeviceMeters[0].Colour, "FF8000");
    UseSettings(cfg);

    session.Run(module, [&](HWND dialog) {
        // The chooser's red, green and blue edits, and what it sets there before OK or Cancel.
        constexpr int kRed = 706, kGreen = 707, kBlue = 708;
        struct Round { const char* red; const char* green; const char* blue; int button; };
        const Round rounds[] = {{"0", "64", "255", IDOK}, {"9", "9", "9", IDCANCEL}};
        const char* shownBefore[][3] = {{"255", "128", "0"}, {"0", "64", "255"}};
        for (int i = 0; i < 2; ++i) {
            const Round& round = rounds[i];
            SCOPED_TRACE(round.button == IDOK ? "chosen" : "cancelled");
            PostClick(dialog, IDC_COLOUR_CHOOSE);
            HWND chooser = WaitForDialog(session.configThread, "Color");
            ASSERT_NE(chooser, nullptr) << "no colour chooser opened";
            EXPECT_EQ(GetWindow(chooser, GW_OWNER), dialog);
            EXPECT_EQ(Text(chooser, kRed), shownBefore[i][0]);
            EXPECT_EQ(Text(chooser, kGreen), shownBefore[i][1]);
            EXPECT_EQ(Text(chooser, kBlue), shownBefore[i][2]);
            SetDlgItemTextA(chooser, kRed, round.red);
            SetDlgItemTextA(chooser, kGreen, round.green);
            SetDlgItemTextA(chooser, kBlue, round.blue);
            PostClick(chooser, round.button);
            ASSERT_TRUE(WaitUntilGone(chooser));
        }
        EXPECT_EQ(Selection(dialog, IDC_COLOUR), kOneColour);
        Choose(dialog, IDC_DEVICE_LIST, 4);
        Choose(dialog, IDC_COLOUR, kOneColour);  // slot 4 takes the colour last chosen
        Apply(dialog);
    });
    EXPECT_EQ(FileText("DEVICE0", "Colour"), "0040FF");
    EXPECT_EQ(FileText("DEVICE4", "Colour"), "0040FF");
}

}  // namespace

