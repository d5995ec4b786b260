/*
 * Runs the UI-thread side of a track run whose frames are rendered on a worker thread, and offers
 * helpers for idling and for opening the plug-in's settings. RunHostUi loops in 20 ms turns. Each
 * turn it waits on the worker and the console input, pumps this thread's messages, and forwards a
 * stop request once. It opens the settings on a "c" press or when the track passes configAtMs.
 */
#include "tools/host/HostUi.h"

#include "tools/host/ConsoleKeys.h"
#include "tools/host/FrameClock.h"
#include "tools/host/PreferencesPage.h"
#include "tools/host/ProgressLine.h"
#include "tools/host/TrackSource.h"

namespace {

// How often the UI thread looks at the stop request and the settings moment.
constexpr DWORD kUiTurnMs = 20;

// A null stop pointer counts as never asked.
bool StopAsked(const PlayOptions& options) { return options.stop && *options.stop; }

}  // namespace

bool RunHostUi(HANDLE worker, const TrackSource& source, const PlayOptions& options, const HostUiActions& actions) {
    ConsoleKeys keys;
    // A negative configAtMs starts as done, so the timed opening never fires.
    bool configAtDone = options.configAtMs < 0;
    bool stopped = false;
    for (;;) {
        HANDLE waits[2] = {worker, keys.Handle()};
        // With no console input handle, only the worker is waited on.
        const DWORD count = waits[1] ? 2 : 1;
        // Index 0 is the worker, so only its end leaves the loop; console input, a message or the
        // timeout just start another turn.
        if (MsgWaitForMultipleObjects(count, waits, FALSE, kUiTurnMs, QS_ALLINPUT) == WAIT_OBJECT_0) break;
        PumpMessages();
        if (StopAsked(options) && !stopped) {
            stopped = true;
            actions.stop();
        }
        bool open = keys.TakePress('c');
        // This fires once: with configAtMs 30000, the settings open at the first turn whose
        // position is 30000 ms or later, together with any "c" press of that turn.
        if (!configAtDone && source.PositionMs() >= static_cast<uint64_t>(options.configAtMs)) {
            configAtDone = true;
            open = true;
        }
        if (open) actions.openSettings();
    }
    return stopped;
}

bool IdleWithMessages(uint64_t ms, const PlayOptions& options) {
    const FrameClock clock;
    while (!StopAsked(options)) {
        const uint64_t now = clock.ElapsedMs();
        if (now >= ms) return false;
        const uint64_t left = ms - now;
        // Each wait lasts at most one turn, so for ms 50 the waits are about 20, 20 and 10 ms.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left < kUiTurnMs ? left : kUiTurnMs),
                                  QS_ALLINPUT);
        PumpMessages();
    }
    return true;
}

void NoteSettingsOpen(ProgressLine& progress) {
    progress.Note("glowmeter-host: settings open; the music plays on, Apply restarts the module");
}

void OpenSettingsPage(const std::string& plugin, int module, HWND mainWindow, ProgressLine& progress) {
    NoteSettingsOpen(progress);
    std::string error;
    if (!OpenPluginSettings(plugin, module, mainWindow, error))
        progress.Note("glowmeter-host: cannot open the settings: " + error);
}
