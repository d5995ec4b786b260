#pragma once
// A test of one visualization run of the plug-in's code linked into the test program, on the
// simulated driver: the module record, the settings file beside the program, and a clean end
// (the run quit, the file gone, the driver and the clocks as they were). The player timer's
// thread never ticks here: a tick would take the render lock that some tests hold on purpose.
#include <gtest/gtest.h>

#include <string>

#include "plugin/Lifecycle.h"
#include "plugin/PlayerClock.h"
#include "plugin/PluginState.h"
#include "plugin/RenderClock.h"
#include "tests/common/SettingsFile.h"
#include "tools/nvapi_sim/NvapiSim.h"

class RunFixture : public ::testing::Test {
protected:
    void SetUp() override { SetPlayerTimerPeriod(kNoPlayerTicks); }

    void TearDown() override {
        if (g_RenderLock.IsCreated()) Quit(&module);
        RemoveSettingsFile(settingsPath);
        NvSim_Reset();
        SetPlayerTimerPeriod(0);
        SetRenderClock(nullptr);
    }

    // Starts a run on these settings (in the file and in memory alike) with an empty call log.
    void Start(const PLUGINCFG& cfg) {
        WriteSettingsFile(cfg, settingsPath);
        g_LiveConfig = cfg;
        Init(&module);
        NvSim_ClearCalls();
    }

    winampVisModule module = {};
    std::string settingsPath = SettingsPath();
};
