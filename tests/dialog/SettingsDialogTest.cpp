// The settings dialog and the About box, driven through Config as the host runs it: the
// dialog comes from the plug-in DLL's resources (a copy in a folder of its own, beside which
// the settings file lives), the code is the plug-in's own, the driver is the simulated one.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "GlowmeterVersion.h"
#include "plugin/Lifecycle.h"
#include "plugin/Render.h"
#include "settings/PluginCfg.h"
#include "dialog/Resource.h"
#include "tests/dialog/SettingsDialogDriver.h"
#include "tests/dialog/SettingsDialogFixture.h"
#include "tests/common/PluginCopy.h"
#include "tests/common/SettingsFile.h"
#include "tests/common/TempFolder.h"
#include "tests/common/UnicodeFolder.h"
#include "tests/common/UnreadableFile.h"
#include "tools/nvapi_sim/NvapiSim.h"

namespace {

using namespace dialogtest;

// The five per-slot values a test compares, in the order the brace lists give them: Enable,
// Display, GPU, Attribute, Channel. The slot's Name is not part of it.
struct SlotValues {
    int32_t Enable;
    uint32_t Display;
    uint32_t GPU;
    int32_t Attribute;
    int32_t Channel;
};

// Each field gets its own expectation, so a failure names the field that differs, with `what`
// naming the slot or case.
void ExpectSlot(const DEVICECFG& slot, const SlotValues& want, const char* what) {
    EXPECT_EQ(slot.Enable, want.Enable) << what;
    EXPECT_EQ(slot.Display, want.Display) << what;
    EXPECT_EQ(slot.GPU, want.GPU) << what;
    EXPECT_EQ(slot.Attribute, want.Attribute) << what;
    EXPECT_EQ(slot.Channel, want.Channel) << what;
}

// What the device controls show for the current slot.
void ExpectShown(HWND dialog, const SlotValues& want, const char* what) {
    // The checkbox shows only on or off, so Enable is compared as a bool. Attribute and Channel
    // are compared as list indices, and -1 means nothing is selected.
    EXPECT_EQ(Checked(dialog, IDC_DEVICE_ENABLE), want.Enable != 0) << what;
    EXPECT_EQ(Number(dialog, IDC_DISPLAY), want.Display) << what;
    EXPECT_EQ(Number(dialog, IDC_GPU), want.GPU) << what;
    EXPECT_EQ(Selection(dialog, IDC_ATTRIBUTE), want.Attribute) << what;
    EXPECT_EQ(Selection(dialog, IDC_CHANNEL), want.Channel) << what;
}

// Waits for the message box with this caption on the dialog's thread, checks its text and
// owner, and dismisses it.
void ExpectMessageBox(DWORD thread, const char* caption, const std::string& text, HWND owner) {
    // The message box runs modally on Config's thread, not on this one, so it is looked up there
    // by caption. The owner check tells the boxes apart: the About box belongs to the dialog,
    // while the error boxes belong to the host window.
    HWND box = WaitForDialog(thread, caption);
    ASSERT_NE(box, nullptr) << caption;
    EXPECT_EQ(MessageBoxText(box), text);
    EXPECT_EQ(GetWindow(box, GW_OWNER), owner);
    // The click is posted, not sent, so this thread never blocks inside the box's modal loop.
    // WaitUntilGone then confirms the box closed.
    PostClick(box, IDOK);
    EXPECT_TRUE(WaitUntilGone(box));
}

// Display 0 reaches a GPU with both lights, display 1 one with the logo light only.
void ThreeLights() {
    // The two GPUs differ only in their last argument. Each display reaches exactly one GPU, so
    // the lights add up to three: two on the first GPU and one on the second. That matches the "3
    // device detected." status.
    const int both = NvSim_AddGpu("GeForce Both", "GeForce Both", 920, 1, 1);
    const int logo = NvSim_AddGpu("GeForce Logo", "GeForce Logo", 920, 1, 0);
    NvSim_AddDisplay(&both, 1);
    NvSim_AddDisplay(&logo, 1);
}

// Each row sets AutoDetect and whether the driver has lights, then checks the status text and the
// first four device-list entries right after opening. With three lights, slot 3 has nothing left
// to fill and shows "Unknown". With no lights, only slot 0 changes.
TEST_F(SettingsDialog, AutoDetectScansOnOpeningAndReportsTheCount) {
    struct Row {
        const char* name;
        int32_t autoDetect;
        bool lights;
        const char* status;
        const char* firstEntries[4];  // the device list after the scan
    };
    const Row rows[] = {
        {"off, lights present", 0, true, "", {"Slot 0", "Slot 1", "Slot 2", "Slot 3"}},
        {"on, three lights", 1, true, "3 device detected.",
         {"GeForce Both", "GeForce Both", "GeForce Logo", "Unknown"}},
        {"on, no lights", 1, false, "Not detected.", {"Unknown", "Slot 1", "Slot 2", "Slot 3"}},
    };
    // The simulator is reset for each row, so lights and call counts from the previous row never
    // carry over.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NvSim_Reset();
        if (row.lights) ThreeLights();
        PLUGINCFG cfg = Baseline();
        cfg.AutoDetect = row.autoDetect;
        UseSettings(cfg);
        // The snapshot is taken after UseSettings, so it holds this row's settings, not the
        // fixture's.
        const PLUGINCFG before = g_LiveConfig;

        session.Run(module, [&](HWND dialog) {
            EXPECT_EQ(Text(dialog, IDC_DETECT_STATUS), row.status);
            EXPECT_EQ(Checked(dialog, IDC_AUTO_DETECT), row.autoDetect != 0);
            for (int i = 0; i < 4; ++i) EXPECT_EQ(ListEntry(dialog, IDC_DEVICE_LIST, i), row.firstEntries[i]) << i;
            EXPECT_EQ(Selection(dialog, IDC_DEVICE_LIST), 0);
            Cancel(dialog);
        });

        // The call count is checked only when auto-detect is off, because with it on the scan is
        // expected to call the driver.
        if (!row.autoDetect) {
            EXPECT_EQ(NvSim_CallCount(), 0) << "no scan, no driver call";
        }
        // Even when the scan renamed slots, Cancel must leave the live settings byte for byte as
        // they were before opening.
        EXPECT_EQ(std::memcmp(&g_LiveConfig, &before, sizeof before), 0) << "the scan fills the working copy only";
    }
}

// Slot 1 starts enabled with the right channel. The scan may overwrite its display, GPU and
// attribute, but it must keep these two user choices.
TEST_F(SettingsDialog, ScannedLightsShowInTheDeviceControls) {
    ThreeLights();
    PLUGINCFG cfg = Baseline();
    cfg.AutoDetect = 1;
    cfg.Devices[1].Enable = 1;
    cfg.Devices[1].Channel = kChannelRight;
    UseSettings(cfg);

    session.Run(module, [&](HWND dialog) {
        // The scan fills the slots in order. Slots 0 and 1 take the logo and SLI lights of display
        // 0's GPU. Slot 2 takes the logo light of display 1's GPU.
        ExpectShown(dialog, {0, 0, 0, kAttributeLogo, kChannelDisable}, "slot 0: logo light");
        Choose(dialog, IDC_DEVICE_LIST, 1);
        // The scan fills the light, not the user's choices of Enable and Channel.
        ExpectShown(dialog, {1, 0, 0, kAttributeSli, kChannelRight}, "slot 1: SLI light of the same GPU");
        Choose(dialog, IDC_DEVICE_LIST, 2);
        ExpectShown(dialog, {0, 1, 0, kAttributeLogo, kChannelDisable}, "slot 2: the GPU of display 1");
        Cancel(dialog);
    });
}

// Baseline gives Decay 4 and PlayerWait 10. Slot N's GPU starts at N, as the "as loaded" checks
// for slots 0 and 2 and the untouched slot 1 show.
TEST_F(SettingsDialog, EditsSurviveSwitchingSlotsAndApplyKeepsThem) {
    session.Run(module, [&](HWND dialog) {
        ExpectShown(dialog, {0, 0, 0, 0, 0}, "slot 0 as loaded");
        EXPECT_EQ(Number(dialog, IDC_DECAY), 4u);
        EXPECT_EQ(Number(dialog, IDC_PLAYER_WAIT), 10u);
        EXPECT_FALSE(Checked(dialog, IDC_PLAYER_ENABLE));

        // Slot 0 and the global values.
        Click(dialog, IDC_DEVICE_ENABLE);
        // Edits go straight into the controls. The dialog reads them back when another slot is
        // chosen or on Apply, which is what this test checks.
        SetDlgItemInt(dialog, IDC_DISPLAY, 1, FALSE);
        SetDlgItemInt(dialog, IDC_GPU, 5, FALSE);
        Choose(dialog, IDC_ATTRIBUTE, kAttributeSli);
        Choose(dialog, IDC_CHANNEL, kChannelRight);
        SetDlgItemInt(dialog, IDC_DECAY, 6, FALSE);
        Click(dialog, IDC_PLAYER_ENABLE);
        SetDlgItemInt(dialog, IDC_PLAYER_WAIT, 30, FALSE);

        // Choosing slot 2 stores slot 0's controls into the working copy and then loads slot 2.
        // The global controls (decay, player) are not per slot, so they keep their values.
        Choose(dialog, IDC_DEVICE_LIST, 2);
        ExpectShown(dialog, {0, 0, 2, 0, 0}, "slot 2 as loaded");
        EXPECT_EQ(Number(dialog, IDC_DECAY), 6u) << "global edits stay";
        EXPECT_TRUE(Checked(dialog, IDC_PLAYER_ENABLE));
        EXPECT_EQ(Number(dialog, IDC_PLAYER_WAIT), 30u);
        SetDlgItemInt(dialog, IDC_DISPLAY, 3, FALSE);
        SetDlgItemInt(dialog, IDC_GPU, 7, FALSE);
        Choose(dialog, IDC_CHANNEL, kChannelBoth);

        // Switching back and forth shows that both slots kept their edits in the working copy
        // rather than only in the controls.
        Choose(dialog, IDC_DEVICE_LIST, 0);
        ExpectShown(dialog, {1, 1, 5, kAttributeSli, kChannelRight}, "slot 0 keeps its edits");
        Choose(dialog, IDC_DEVICE_LIST, 2);
        ExpectShown(dialog, {0, 3, 7, kAttributeLogo, kChannelBoth}, "slot 2 keeps its edits");
        Apply(dialog);
    });

    // After Apply, the working copy and the live settings must agree. Slot 1 was never shown, so
    // it keeps its loaded GPU 1.
    for (const PLUGINCFG* cfg : {&g_WorkConfig, &g_LiveConfig}) {
        SCOPED_TRACE(cfg == &g_WorkConfig ? "working copy" : "live settings");
        ExpectSlot(cfg->Devices[0], {1, 1, 5, kAttributeSli, kChannelRight}, "slot 0");
        ExpectSlot(cfg->Devices[2], {0, 3, 7, kAttributeLogo, kChannelBoth}, "slot 2");
        ExpectSlot(cfg->Devices[1], {0, 0, 1, 0, 0}, "slot 1 untouched");
        EXPECT_EQ(cfg->Decay, 6u);
        EXPECT_EQ(cfg->PlayerEnable, 1);
        EXPECT_EQ(cfg->PlayerWait, 30u);
    }
    // Saved to the file beside the DLL.
    EXPECT_EQ(FileInt("DEVICE0", "Enable"), 1);
    // FileInt returns -999 for a missing key, so a key that was never written fails these checks
    // instead of passing as 0.
    EXPECT_EQ(FileInt("DEVICE0", "GPU"), 5);
    EXPECT_EQ(FileInt("DEVICE0", "Attribute"), kAttributeSli);
    EXPECT_EQ(FileInt("DEVICE2", "Display"), 3);
    EXPECT_EQ(FileInt("DEVICE2", "Channel"), kChannelBoth);
    EXPECT_EQ(FileInt("GLOBAL", "Decay"), 6);
    EXPECT_EQ(FileInt("HALOSEQ", "Wait"), 30);
}

// Edits include one that was already stored into the working copy by a slot switch. Cancel must
// still leave both the live settings and the file's bytes unchanged.
TEST_F(SettingsDialog, CancelAfterEditsChangesNeitherLiveSettingsNorFile) {
    const PLUGINCFG before = g_LiveConfig;
    const std::string fileBefore = TempFolder::ReadBytes(iniPath);
    ASSERT_FALSE(fileBefore.empty());

    session.Run(module, [&](HWND dialog) {
        Click(dialog, IDC_AUTO_DETECT);
        Click(dialog, IDC_DEVICE_ENABLE);
        SetDlgItemInt(dialog, IDC_DECAY, 2, FALSE);
        Choose(dialog, IDC_DEVICE_LIST, 1);  // stores slot 0 into the working copy
        SetDlgItemInt(dialog, IDC_GPU, 6, FALSE);
        Cancel(dialog);
    });

    // The whole struct is compared, so a change to any field, including unedited ones, would fail.
    EXPECT_EQ(std::memcmp(&g_LiveConfig, &before, sizeof before), 0);
    EXPECT_EQ(TempFolder::ReadBytes(iniPath), fileBefore);
}

// The arrows stay within each up-down's range; typed values are stored as typed.
TEST_F(SettingsDialog, UpDownsKeepTheirRangesButTypedValuesPass) {
    // For each edit and its up-down: the range the up-down reports, and the arrow keys at both
    // ends and inside the range.
    struct Row { int edit, spin; unsigned low, high; };
    const Row rows[] = {
        {IDC_DECAY, IDC_DECAY_SPIN, 1, 8},
        {IDC_PLAYER_WAIT, IDC_PLAYER_WAIT_SPIN, 5, 60},
        {IDC_DISPLAY, IDC_DISPLAY_SPIN, 0, 8},
        {IDC_GPU, IDC_GPU_SPIN, 0, 8},
    };
    session.Run(module, [&](HWND dialog) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.edit);
            // UDM_GETRANGE returns the minimum in the high word and the maximum in the low word.
            // For decay that is 1 and 8.
            const LRESULT range = SendDlgItemMessageA(dialog, row.spin, UDM_GETRANGE, 0, 0);
            EXPECT_EQ(HIWORD(range), row.low);
            EXPECT_EQ(LOWORD(range), row.high);
            HWND edit = GetDlgItem(dialog, row.edit);
            SetDlgItemInt(dialog, row.edit, row.high, FALSE);
            // The arrow key is sent to the edit, and its up-down turns the key into a step. At the
            // top the step is refused: decay stays at 8.
            SendMessageA(edit, WM_KEYDOWN, VK_UP, 0);
            EXPECT_EQ(Number(dialog, row.edit), row.high) << "arrow up at the top";
            SetDlgItemInt(dialog, row.edit, row.low, FALSE);
            SendMessageA(edit, WM_KEYDOWN, VK_DOWN, 0);
            EXPECT_EQ(Number(dialog, row.edit), row.low) << "arrow down at the bottom";
            // From the bottom, one step up gives low + 1. For decay that is 1 going to 2.
            SendMessageA(edit, WM_KEYDOWN, VK_UP, 0);
            EXPECT_EQ(Number(dialog, row.edit), row.low + 1) << "arrow up inside the range";
        }
        // Typed values skip the up-downs' ranges and are stored unclamped: decay 0 is below 1, the
        // wait of 70 is above 60, and display 99 is above 8.
        SetDlgItemInt(dialog, IDC_DECAY, 0, FALSE);
        SetDlgItemInt(dialog, IDC_PLAYER_WAIT, 70, FALSE);
        SetDlgItemInt(dialog, IDC_DISPLAY, 99, FALSE);
        SetDlgItemTextA(dialog, IDC_GPU, "");  // no number reads as 0
        Apply(dialog);
    });
    // These are read from the working copy, the one Apply stored the dialog's values into.
    EXPECT_EQ(g_WorkConfig.Decay, 0u);
    EXPECT_EQ(g_WorkConfig.PlayerWait, 70u);
    EXPECT_EQ(g_WorkConfig.Devices[0].Display, 99u);
    EXPECT_EQ(g_WorkConfig.Devices[0].GPU, 0u);
}

// Attribute 5 and Channel 9 lie beyond the 3 and 4 entries of their lists. They show no selection,
// and Apply stores the -1 of "no selection" both in memory and in the file.
TEST_F(SettingsDialog, ValuesOutsideTheListsShowNoSelectionAndStoreMinusOne) {
    PLUGINCFG cfg = Baseline();
    cfg.Devices[1].Attribute = 5;
    cfg.Devices[1].Channel = 9;
    cfg.Devices[2].Attribute = kAttributeZones;
    UseSettings(cfg);

    session.Run(module, [&](HWND dialog) {
        // The lists hold their entries in code order.
        const char* attributes[] = {"Video Card", "SLI Cable", "Light Zones"};
        const char* channels[] = {"Disable", "Left", "Right", "Both"};
        // The entry counts bound which stored values can be selected: Attribute 0 to 2, Channel 0
        // to 3.
        EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_ATTRIBUTE, CB_GETCOUNT, 0, 0), 3);
        EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_CHANNEL, CB_GETCOUNT, 0, 0), 4);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(ListEntry(dialog, IDC_ATTRIBUTE, i), attributes[i]);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(ListEntry(dialog, IDC_CHANNEL, i), channels[i]);

        EXPECT_EQ(Selection(dialog, IDC_ATTRIBUTE), 0) << "slot 0 selects its entries";
        Choose(dialog, IDC_DEVICE_LIST, 1);
        EXPECT_EQ(Selection(dialog, IDC_ATTRIBUTE), -1);
        EXPECT_EQ(Selection(dialog, IDC_CHANNEL), -1);
        Choose(dialog, IDC_DEVICE_LIST, 2);
        // kAttributeZones selects the third entry, so the stored value is used directly as the
        // list index.
        EXPECT_EQ(Selection(dialog, IDC_ATTRIBUTE), kAttributeZones);
        Apply(dialog);
    });
    EXPECT_EQ(g_WorkConfig.Devices[1].Attribute, -1);
    EXPECT_EQ(g_WorkConfig.Devices[1].Channel, -1);
    EXPECT_EQ(FileInt("DEVICE1", "Attribute"), -1);
    EXPECT_EQ(FileInt("DEVICE1", "Channel"), -1);
    EXPECT_EQ(FileInt("DEVICE2", "Attribute"), kAttributeZones) << "\"Light Zones\" is saved back as 2";
}

// A device list left without a selection names no slot: the shown slot stays current.
TEST_F(SettingsDialog, DeviceListWithoutSelectionKeepsTheCurrentSlot) {
    // A device list with no selection (-1) must not switch slots. So the GPU edit made in slot 2
    // stays visible, and the later display edit also lands in slot 2, while slot 0 keeps its
    // loaded values.
    session.Run(module, [&](HWND dialog) {
        Choose(dialog, IDC_DEVICE_LIST, 2);
        SetDlgItemInt(dialog, IDC_GPU, 6, FALSE);
        Choose(dialog, IDC_DEVICE_LIST, -1);
        EXPECT_EQ(Number(dialog, IDC_GPU), 6u);
        SetDlgItemInt(dialog, IDC_DISPLAY, 4, FALSE);
        Apply(dialog);
    });
    ExpectSlot(g_WorkConfig.Devices[2], {0, 4, 6, 0, 0}, "slot 2");
    ExpectSlot(g_WorkConfig.Devices[0], {0, 0, 0, 0, 0}, "slot 0");
}

// Also from a copy of the DLL in a folder named in Cyrillic and CJK letters, as Winamp may sit
// in any folder: the box reads the version data of the file the dialog came from.
TEST_F(SettingsDialog, AboutShowsNameVersionAndLegalNotice) {
    // The subfolder path is built and created with wide-character calls, so its non-ASCII name is
    // never narrowed.
    const std::wstring unicodeFolder = TempFolder::Wide(folder.Path()) + L"\\" + kUnicodeFolderName;
    ASSERT_TRUE(CreateDirectoryW(unicodeFolder.c_str(), nullptr));
    HMODULE unicodeCopy = LoadDllCopy(unicodeFolder);
    ASSERT_NE(unicodeCopy, nullptr);

    for (HMODULE copy : {dll, unicodeCopy}) {
        SCOPED_TRACE(copy == dll ? "plain folder" : "Unicode folder");
        // Config takes the dialog and the version data from hDllInstance, so each pass shows the
        // box of that copy.
        module.hDllInstance = copy;
        session.Run(module, [&](HWND dialog) {
            // The About box is modal on Config's thread. Posting the click keeps this thread free
            // to find and dismiss the box.
            PostClick(dialog, IDC_ABOUT);
            ExpectMessageBox(session.configThread, "About",
                             "Glowmeter \r\nVersion " GLOWMETER_VERSION_TEXT "\r\n\r\nCopyright (C) 2026 Glowmeter contributors", dialog);
            // Dismissing the About box must return to the settings dialog, not close it.
            EXPECT_TRUE(IsWindowVisible(dialog)) << "the dialog stays open";
            Cancel(dialog);
        });
    }
    // The fixture's own copy is restored before the Unicode copy is freed, so TearDown's Quit
    // never sees a freed module.
    module.hDllInstance = dll;
    FreeLibrary(unicodeCopy);
}

// Board names are longer than the device list is wide: its drop-down fits the longest name,
// while the list itself keeps the dialog's layout (102 dialog units, the Test button beside it).
TEST_F(SettingsDialog, DeviceDropDownFitsTheLongestName) {
    // "Slot 0" fits inside the list. The long board name needs a wider drop-down.
    struct Row { const char* longest; bool wider; };
    const Row rows[] = {{"Slot 0", false}, {"NVIDIA GeForce GTX 1080 Ti Founders Edition (simulated)", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.longest);
        PLUGINCFG cfg = Baseline();
        std::snprintf(cfg.Devices[3].Name, kSlotNameSize, "%s", row.longest);
        UseSettings(cfg);
        session.Run(module, [&](HWND dialog) {
            HWND list = GetDlgItem(dialog, IDC_DEVICE_LIST);
            // 102 dialog units are converted to pixels with the dialog's font, the same way the
            // dialog template's layout is.
            RECT layout = {0, 0, 102, 0};
            MapDialogRect(dialog, &layout);
            RECT shown = {};
            GetWindowRect(list, &shown);
            EXPECT_EQ(shown.right - shown.left, layout.right) << "the list keeps its width";

            // The name is measured in the list's own font. The previous font is selected back into
            // the DC before the DC is released.
            HDC dc = GetDC(list);
            HGDIOBJ before = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(list, WM_GETFONT, 0, 0)));
            SIZE text = {};
            GetTextExtentPoint32A(dc, row.longest, static_cast<int>(std::strlen(row.longest)), &text);
            SelectObject(dc, before);
            ReleaseDC(list, dc);
            // The dropped width must exceed the text, which leaves room for the entry's margins.
            // Short names leave it equal to the list's width.
            const LRESULT dropped = SendMessageA(list, CB_GETDROPPEDWIDTH, 0, 0);
            EXPECT_GT(dropped, text.cx) << "the longest name fits";
            if (row.wider) {
                EXPECT_GT(dropped, layout.right);
            } else {
                EXPECT_EQ(dropped, layout.right) << "short names: as wide as the list";
            }
            Cancel(dialog);
        });
    }
}

// A second Config call, from another thread while the first dialog is open, must return within
// 3000 ms without opening a dialog.
TEST_F(SettingsDialog, SecondConfigWhileOpenReturnsAtOnce) {
    session.Run(module, [&](HWND dialog) {
        struct Second {
            winampVisModule* module;
            // The thread procedure has to be static, so the module pointer reaches it through the
            // struct passed as the thread's argument.
            static DWORD WINAPI Run(LPVOID self) {
                Config(static_cast<Second*>(self)->module);
                return 0;
            }
        } second = {&module};
        DWORD threadId = 0;
        HANDLE thread = CreateThread(nullptr, 0, &Second::Run, &second, 0, &threadId);
        ASSERT_NE(thread, nullptr);
        const DWORD waited = WaitForSingleObject(thread, 3000);
        EXPECT_EQ(waited, WAIT_OBJECT_0) << "a second dialog opened";
        // If the second call did open something, its thread is stuck in a modal loop. Ending that
        // thread's dialogs lets it return before the handle is closed.
        if (waited != WAIT_OBJECT_0) {
            EndAllDialogs(threadId);
            WaitForSingleObject(thread, kWindowWaitMs);
        }
        CloseHandle(thread);
        Cancel(dialog);
    });
    // Once the first dialog has closed, Config opens one again.
    session.Run(module, [&](HWND dialog) { Cancel(dialog); });
}

// A settings file that can be read but not written: the Apply is reported, the file stays.
TEST_F(SettingsDialog, ApplyWithUnwritableFileReportsTheSaveError) {
    // The read-only attribute plus a handle that shares reading only make both writing the file
    // and replacing it fail, while loading still works.
    const std::string fileBefore = TempFolder::ReadBytes(iniPath);
    ASSERT_TRUE(SetFileAttributesA(iniPath.c_str(), FILE_ATTRIBUTE_READONLY));
    // Another program may read the file, but keeps anyone from replacing or writing it.
    HANDLE holder = CreateFileA(iniPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);

    session.Run(module, [&](HWND dialog) {
        SetDlgItemInt(dialog, IDC_DECAY, 7, FALSE);
        Apply(dialog);
        // The error box is owned by the host, because the dialog has already closed when Apply
        // saves.
        ExpectMessageBox(session.configThread, "ERROR", "Save config error.", host);
    });
    // The handle is closed before the file is read back and checked for leftovers.
    CloseHandle(holder);
    EXPECT_EQ(TempFolder::ReadBytes(iniPath), fileBefore);
    EXPECT_FALSE(TempFolder::Exists(iniPath + ".tmp")) << "a copy was left behind";
}

// A settings file that is there but can't be read must not pass for a missing one: the
// dialog would open on defaults, and Apply would save them over the user's lights.
TEST_F(SettingsDialog, UnreadableFileIsReportedAndNeverOverwritten) {
    // Each case sets Decay to 6 (the default is 4), so a dialog that fell back to defaults instead
    // of keeping the settings in memory would show 4.
    for (const UnreadableCase& row : kUnreadableCases) {
        SCOPED_TRACE(row.name);
        PLUGINCFG cfg = Baseline();
        cfg.Decay = 6;
        UseSettings(cfg);
        const std::string fileBefore = TempFolder::ReadBytes(iniPath);
        UnreadableFile unreadable(iniPath, row.kind);
        ASSERT_TRUE(unreadable.Made());

        session.Run(
            module,
            [&](HWND dialog) {
                EXPECT_EQ(Number(dialog, IDC_DECAY), 6u) << "the settings as they stood";
                Apply(dialog);
                ExpectMessageBox(session.configThread, "ERROR", "Save config error.", host);
            },
            [&] { ExpectMessageBox(session.configThread, "ERROR", "Load config error.", host); });

        // LetGo ends the unreadable state before the checks. When the case put a folder at the
        // settings path, the check is that the folder still stands; otherwise the file must keep
        // its bytes.
        unreadable.LetGo();
        if (unreadable.IsFolder()) {
            EXPECT_TRUE(unreadable.FolderStands());
        } else {
            EXPECT_EQ(TempFolder::ReadBytes(iniPath), fileBefore);
        }
        EXPECT_FALSE(TempFolder::Exists(iniPath + ".tmp")) << "a copy was left behind";
    }
}

}  // namespace
