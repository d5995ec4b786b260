/*
 * Runs a module as a decoder-driven player does: the main thread loads the DLL, opens the
 * settings, calls Init, then starts a thread that renders a frame per decoded chunk while the main
 * thread runs the host window. Quit is called from the main thread once the run (and any idle
 * time) is over. The Decoder record lives on this function's stack and is shared with the thread,
 * which stops on its flag or at the end of the track.
 */
#include "tools/host/DecoderHost.h"

#include <commctrl.h>

#include "tools/host/HostUi.h"
#include "tools/host/ProgressLine.h"
#include "tools/host/TrackSource.h"
#include "tools/host/VisPlugin.h"

namespace {

// The decoder thread: a frame for every chunk, until the track ends or the run is stopped.
struct Decoder {
    winampVisModule* module;
    TrackSource* source;
    // Set to 1 with InterlockedExchange from the main thread; read before each frame, so a frame
    // under way still finishes.
    volatile LONG stop = 0;

    static DWORD WINAPI Main(void* self) {
        Decoder& decoder = *static_cast<Decoder*>(self);
        // NextFrame gives false at the end of the track, which ends the thread.
        while (!decoder.stop && decoder.source->NextFrame(*decoder.module)) {
            decoder.module->Render(decoder.module);
            decoder.source->Rendered();
        }
        return 0;
    }
};

}  // namespace

PlayResult PlayInDecoderHost(const std::string& plugin, int module, HWND mainWindow, const WavAudio& audio,
                             const PlayOptions& options, ProgressLine& progress) {
    PlayResult result;
    // The player holds the DLL itself, on its main thread, for the whole run.
    VisPlugin dll;
    if (!dll.Load(plugin, mainWindow, result.error)) return result;
    winampVisModule* record = dll.Prepare(module, mainWindow, result.error);
    if (!record) return result;
    // Registers the up-down control class before Config opens the settings dialog.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);

    TrackSource source(audio, options, progress, kDecoderChunkMs);
    source.Starting(*record);
    record->Config(record);
    result.initResult = record->Init(record);
    // A non-zero Init means the module did not start: no thread is made and Quit is not called.
    if (result.initResult != 0) return result;

    Decoder decoder{record, &source, 0};
    HANDLE thread = CreateThread(nullptr, 0, &Decoder::Main, &decoder, 0, nullptr);
    if (!thread) {
        result.error = "cannot start the decoder thread";
        // Init succeeded, so the module still gets its Quit although no frame was rendered.
        record->Quit(record);
        return result;
    }
    HostUiActions actions;
    actions.openSettings = [&] {
        NoteSettingsOpen(progress);
        record->Config(record);
    };
    actions.stop = [&] { InterlockedExchange(&decoder.stop, 1); };
    result.stopped = RunHostUi(thread, source, options, actions);
    CloseHandle(thread);
    // The idle time is spent only when the window did not stop the run.
    if (!result.stopped) result.stopped = IdleWithMessages(static_cast<uint64_t>(options.idleMs), options);
    record->Quit(record);

    result.frames = source.Frames();
    result.positionMs = source.PositionMs();
    progress.Finish(result.positionMs, audio.DurationMs(), result.frames, source.ElapsedMs());
    return result;
}
