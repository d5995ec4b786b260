#pragma once
// The settings dialog's tests' common ground: a copy of the plug-in DLL in a folder of its own
// (beside which the settings file lives), a host window that owns the dialog, the simulated
// driver emptied, and the same settings in memory and in the file. Config runs the dialog on
// the test's thread; tests/dialog/SettingsDialogDriver.h drives it from a helper thread.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>

#include "plugin/Lifecycle.h"
#include "settings/PluginCfg.h"
#include "tests/common/PluginCopy.h"
#include "tests/common/SettingsFile.h"
#include "tests/common/TempFolder.h"
#include "tests/plugin/PluginRun.h"
#include "tests/dialog/SettingsDialogDriver.h"
#include "tools/nvapi_sim/NvapiSim.h"

namespace dialogtest {

// Settings every test starts from, in memory and in the file: all in range, every slot named
// so that listing the slots needs no driver call.
inline PLUGINCFG Baseline() {
    PLUGINCFG cfg = testrun::DefaultSettings();
    cfg.PlayerEnable = 0;
    for (int i = 0; i < kDeviceSlots; ++i) std::snprintf(cfg.Devices[i].Name, kSlotNameSize, "Slot %d", i);
    return cfg;
}

inline void Cancel(HWND dialog) {
    PostClick(dialog, IDCANCEL);
    EXPECT_TRUE(WaitUntilGone(dialog));
}

inline void Apply(HWND dialog) {
    PostClick(dialog, IDOK);
    EXPECT_TRUE(WaitUntilGone(dialog));
}

class SettingsDialog : public ::testing::Test {
protected:
    // The host registers the common controls before any plug-in opens a dialog.
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_UPDOWN_CLASS};
        InitCommonControlsEx(&classes);
    }

    void SetUp() override {
        ASSERT_TRUE(folder.Ok());
        iniPath = folder.File("vis_glowmeter.ini");
        dll = LoadDllCopy(TempFolder::Wide(folder.Path()));
        ASSERT_NE(dll, nullptr);
        host = CreateWindowExA(0, "STATIC", "Host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                               nullptr, nullptr);
        ASSERT_NE(host, nullptr);
        module.hwndParent = host;
        module.hDllInstance = dll;

        NvSim_Reset();
        UseSettings(Baseline());
    }

    void TearDown() override {
        Quit(&module);
        if (host) DestroyWindow(host);
        if (dll) FreeLibrary(dll);  // before the folder and the copy in it go
    }

    // The same settings in memory and in the file, so Config's reload changes nothing.
    void UseSettings(const PLUGINCFG& cfg) {
        g_LiveConfig = cfg;
        WriteSettingsFile(cfg, iniPath);
    }

    int FileInt(const char* section, const char* key) {
        return static_cast<int>(GetPrivateProfileIntA(section, key, -999, iniPath.c_str()));
    }

    TempFolder folder;
    std::string iniPath;
    HMODULE dll = nullptr;
    HWND host = nullptr;
    winampVisModule module = {};
    ConfigSession session;
};

}  // namespace dialogtest
