/*
 * Plays a track the way a wrapper inside another player hosts a Winamp visualization plug-in.
 * PlayInWrapper creates an unshown parent window, loads the DLL on the calling thread to check the
 * module, and frees it again. It then starts a WrapperRun thread that loads the DLL anew and
 * renders on a sleep schedule without pumping messages. The calling thread runs the host UI until
 * that thread ends, then copies the run's result; the UI thread writes only the stop flag.
 */
#include "tools/host/WrapperHost.h"

#include "tools/host/HostUi.h"
#include "tools/host/ProgressLine.h"
#include "tools/host/TrackSource.h"
#include "tools/host/VisPlugin.h"

namespace {

// What Winamp's main window answers that the wrapper's window answers too: the version and
// whether it plays (WM_WA_IPC, WM_USER). Every other message of Winamp's gets 0.
constexpr UINT kWinampIpc = WM_USER;
constexpr LPARAM kIpcGetVersion = 0;
constexpr LPARAM kIpcIsPlaying = 104;
constexpr LRESULT kWinampVersion = 0x5666;
const char kWindowClass[] = "GlowmeterWrapperWindow";

// Only the two IPC queries get answers; any other WM_USER query returns 0, and every other message
// goes to the default procedure.
LRESULT CALLBACK WrapperWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kWinampIpc) {
        if (lParam == kIpcGetVersion) return kWinampVersion;
        if (lParam == kIpcIsPlaying) return 1;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The wrapper's hidden top-level window, the plug-in's parent.
HWND CreateWrapperWindow() {
    // The class is registered once per process; if that fails, every later call returns null.
    static const ATOM registered = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = WrapperWindowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kWindowClass;
        return RegisterClassA(&wc);
    }();
    if (!registered) return nullptr;
    return CreateWindowExA(0, kWindowClass, "Visualization", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 320,
                           200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// The wrapper's thread: the whole run, on its own, with no message loop.
struct WrapperRun {
    std::string plugin;
    int module;
    HWND parent;
    TrackSource* source;
    const PlayOptions* options;
    volatile LONG stop = 0;
    std::string error;
    int initResult = 0;

    static DWORD WINAPI Main(void* self) {
        static_cast<WrapperRun*>(self)->Run();
        return 0;
    }

    void Run() {
        VisPlugin dll;
        if (!dll.Load(plugin, parent, error)) return;
        winampVisModule* record = dll.Prepare(module, parent, error);
        if (!record) return;
        source->Starting(*record);
        initResult = record->Init(record);
        if (initResult != 0) return;
        // A fast run sleeps 0 ms between frames; a zero or negative module delay becomes 1 ms.
        const DWORD delayMs = options->fast ? 0 : static_cast<DWORD>(record->delayMs > 0 ? record->delayMs : 1);
        while (!stop && source->NextFrame(*record)) {
            record->Render(record);
            source->Rendered();
            Sleep(delayMs);
        }
        // The wrapper's buffer runs dry: a few frames of silence after the music.
        for (int i = 0; i < kWrapperFramesAfterTrack && !stop; ++i) {
            SilenceRows(*record);
            record->Render(record);
            Sleep(delayMs);
        }
        // Sleeping in 10 ms steps means a stop is noticed within about that long.
        for (const FrameClock idle; !stop && idle.ElapsedMs() < static_cast<uint64_t>(options->idleMs);) Sleep(10);
        record->Quit(record);
    }
};

}  // namespace

PlayResult PlayInWrapper(const std::string& plugin, int module, const WavAudio& audio, const PlayOptions& options,
                         ProgressLine& progress) {
    PlayResult result;
    HWND parent = CreateWrapperWindow();
    {
        // The wrapper looks at the plug-in's modules first, without starting any.
        VisPlugin listing;
        // On failure the error is already set, and the window is destroyed before returning.
        if (!listing.Load(plugin, parent, result.error) || !listing.Prepare(module, parent, result.error)) {
            if (parent) DestroyWindow(parent);
            return result;
        }
    }
    TrackSource source(audio, options, progress);
    // source and options outlive the thread because RunHostUi returns only once the thread has
    // ended.
    WrapperRun run{plugin, module, parent, &source, &options, 0, {}, 0};
    HANDLE thread = CreateThread(nullptr, 0, &WrapperRun::Main, &run, 0, nullptr);
    if (!thread) {
        result.error = "cannot start the wrapper's thread";
    } else {
        HostUiActions actions;
        actions.openSettings = [&] { OpenSettingsPage(plugin, module, parent, progress); };
        actions.stop = [&] { InterlockedExchange(&run.stop, 1); };
        result.stopped = RunHostUi(thread, source, options, actions);
        // The thread has already ended here, so its fields are read with no further waiting.
        CloseHandle(thread);
        result.error = run.error;
        result.initResult = run.initResult;
        result.frames = source.Frames();
        result.positionMs = source.PositionMs();
        if (result.error.empty() && result.initResult == 0)
            progress.Finish(result.positionMs, audio.DurationMs(), result.frames, source.ElapsedMs());
    }
    if (parent) DestroyWindow(parent);
    return result;
}
