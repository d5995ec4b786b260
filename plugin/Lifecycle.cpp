// One visualization run: Init brings the pieces up in a fixed order, Quit takes them down,
// Config edits the settings and hands them to the run, which restarts with them on its own
// thread (see RunControl.h).
#include "plugin/Lifecycle.h"

#include "client/CLUMOCLI.h"
#include "client/DiagnosticPath.h"
#include "dialog/SettingsDialog.h"
#include "gpu/OpenDevice.h"
#include "plugin/LightOutput.h"
#include "plugin/ModulePin.h"
#include "plugin/PlayerCoordination.h"
#include "plugin/PluginState.h"
#include "plugin/RunControl.h"
#include "plugin/RunMeter.h"
#include "settings/ConfigFile.h"
#include "settings/SettingsKeys.h"

namespace {

constexpr UINT kErrorBoxStyle = MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST;  // 0x50010
volatile LONG g_ConfigBusy = 0;

void ShowError(winampVisModule* module, const char* text) {
    MessageBoxA(module->hwndParent, text, "ERROR", kErrorBoxStyle);
}

// Gives back what opening the lights and the diagnostic path took: the diagnostic path
// (also when Render switched it off), the zone levels still waiting and the user's own
// lighting (the zones' sets wait out their gap: a board would ignore them), the library
// links. At the end of a run, and before a second Init of the same run opens them again: a
// linked object would not open, and zones read again would take the run's brightness for the
// user's.
void ReleaseLightsAndPath() {
    CloseDiagnosticPath();
    GiveLightsBack();
    for (bool& opened : g_LightOpened) opened = false;
    for (CNVGF& device : g_Devices)
        if (device.hNvapi) device.Load(0);
}

// Init's steps after the load: the render lock, the player, the lights, the diagnostic path,
// and the frames' state. The run's first frame sets the lights, and is music whatever rows
// the host hands over: the player starts from paused, and only a stamped frame lets it resume.
void StartRun() {
    g_UpdatePace.Restart();
    g_MeterHold.Clear();
    g_ZoneSchedule.DropWaiting();
    g_ZoneSchedule.SetGap(g_LiveConfig.ZoneGap);
    if (!g_RenderLock.IsCreated()) g_RenderLock.Create(kRenderLockName);
    g_MusicWatch.Reset();
    if (g_LiveConfig.PlayerEnable) PlayerStart();
    ReleaseLightsAndPath();
    // Every slot is opened, enabled or not, so the dialog can show every slot's name.
    for (int i = 0; i < kDeviceSlots; ++i) g_LightOpened[i] = OpenDevice(g_Devices[i], g_LiveConfig.Devices[i]) != 0;
    if (g_LiveConfig.Debug && !OpenDiagnosticPath()) g_LiveConfig.Debug = 0;
    StartMeter();
}

// Quit's steps. The player is stopped when this run started it, whatever PlayerEnable says
// by now: settings handed over during the run may have switched it, and a timer left behind
// would outlive the run.
void EndRun() {
    ReleaseLightsAndPath();
    if (PlayerStarted()) PlayerStop();
    if (g_RenderLock.IsCreated()) g_RenderLock.Destroy();
}

// Settings taking effect without a restart: all of an applied dialog's, the keys a load writes
// of a cancelled one's (the rest, AutoDetect and the names, stay as the run has them).
void MakeLive(DialogResult result, const PLUGINCFG& settings) {
    if (result == DialogResult::kApplied)
        g_LiveConfig = settings;
    else if (result == DialogResult::kCancelled)
        CopyKeys(g_LiveConfig, settings, kKeyLoaded);
}

// What Config left becomes the live settings without a restart: when the run ends (or a new
// one begins) before its next frame took it. The Auto Detect choice of an applied dialog
// lives only in memory, so it must not be lost with the restart that never came.
void MakeWaitingResultLive() {
    PLUGINCFG settings;
    const DialogResult result = g_Run.Take(settings);
    MakeLive(result, settings);
}

// On the run's thread, with the guard held: the restart of an applied dialog, or the reloaded
// settings of a cancelled one, which the run goes on with.
void ApplyDialogResult() {
    PLUGINCFG settings;
    const DialogResult result = g_Run.Take(settings);
    if (result != DialogResult::kApplied) {
        MakeLive(result, settings);
        return;
    }
    EndRun();
    MakeLive(result, settings);
    StartRun();
}

// The settings the dialog starts from: those waiting for the run, if any, else the live ones;
// every key a save writes, and the names. The keys only a load writes (Debug) come from the
// reload that follows: the run's Render switches Debug without the guard, and a failed
// reload leaves the diagnostic path off.
PLUGINCFG SettingsToEdit() {
    RunLock lock;
    const PLUGINCFG* pending = g_Run.Pending();
    PLUGINCFG settings = {};
    const PLUGINCFG& source = pending ? *pending : g_LiveConfig;
    CopyKeys(settings, source, kKeySaved);
    CopySlotNames(settings, source);
    return settings;
}

// With no run active the settings become the live ones and nothing starts: the host may free
// the DLL as soon as Config returns. A run takes them on the thread that renders it, before its
// next frame; a Config made on that very thread lets it take them at once. Any other thread
// (Winamp's UI thread, or the thread that called Init while a decoder thread renders) only
// leaves them: a restart there would race the frame under way.
void PassToRun(DialogResult result, const PLUGINCFG& settings) {
    RunLock lock;
    if (!g_Run.IsActive()) {
        MakeLive(result, settings);
        return;
    }
    g_Run.Post(result, settings);
    if (g_Run.Renderer() == GetCurrentThreadId()) ApplyDialogResult();
}

}  // namespace

int Init(winampVisModule* module) {
    PinModule();
    RunLock lock;
    MakeWaitingResultLive();
    g_Run.Begin();
    g_UpdatePace.Start(module->delayMs);
    if (!LoadConfig(module)) {
        // No guard while the box is up: its owner window's thread may be waiting for it.
        lock.Release();
        ShowError(module, "Load config error.");
        lock.Acquire();
    }
    StartRun();
    return 0;
}

void Quit(winampVisModule*) {
    {
        RunLock lock;
        EndRun();
        MakeWaitingResultLive();
        g_Run.End();
    }
    UnpinModule();
}

void Config(winampVisModule* module) {
    // Only one dialog at a time: a second Config while one is open returns at once.
    if (InterlockedCompareExchange(&g_ConfigBusy, 1, 0) != 0) return;

    PLUGINCFG settings = SettingsToEdit();
    const bool loaded = LoadConfig(module, settings) != 0;
    if (!loaded) ShowError(module, "Load config error.");
    g_WorkConfig = settings;
    const INT_PTR result =
        DialogBoxParamA(module->hDllInstance, MAKEINTRESOURCEA(kSettingsDialogId), module->hwndParent,
                        SettingsDialogProc, 0);
    // Only Apply (1) applies: a dialog that could not be created (-1) never filled the
    // working copy, so it counts as Cancel.
    if (result == 1) {
        settings = g_WorkConfig;
        // The run restarts from what the file now holds, ranges forced, as Init would load it.
        // One box per Apply: a file that could not be saved is likely not to load either.
        const bool saved = SaveConfig(module, settings) != 0;
        if (!saved) ShowError(module, "Save config error.");
        if (!LoadConfig(module, settings) && saved) ShowError(module, "Load config error.");
        PassToRun(DialogResult::kApplied, settings);
    } else if (loaded) {
        PassToRun(DialogResult::kCancelled, settings);
    }

    InterlockedExchange(&g_ConfigBusy, 0);
}

void TakeDialogResult() {
    if (!g_Run.TryLock()) return;
    ApplyDialogResult();
    g_Run.Unlock();
}

void LeaveRunToProcessEnd() {
    // Memory only: the loader lock is held, the libraries this DLL loaded (the driver's,
    // WinSock) may have been shut down already, and the run's other threads are gone.
    for (CNVGF& device : g_Devices) device.hNvapi = nullptr;
    g_Client.Abandon();
}
