/*
 * Sends a track run to one of three host patterns and implements the Winamp one here. PlayInWinamp
 * builds a TrackSource and starts a VisThread on it. It then runs the host UI on the calling
 * thread until that thread ends, and gathers the thread's result with the source's final position.
 */
#include "tools/host/TrackPlayer.h"

#include "tools/host/DecoderHost.h"
#include "tools/host/HostUi.h"
#include "tools/host/ProgressLine.h"
#include "tools/host/TrackSource.h"
#include "tools/host/VisThread.h"
#include "tools/host/WrapperHost.h"

// Returns an integer frame index: 1500 ms at 44100 Hz gives 66150.
uint64_t FrameAtMs(const WavAudio& audio, uint64_t ms) { return ms * audio.sampleRate / 1000; }

namespace {

PlayResult PlayInWinamp(const std::string& plugin, int module, HWND mainWindow, const WavAudio& audio,
                        const PlayOptions& options, ProgressLine& progress) {
    TrackSource source(audio, options, progress);
    VisRunOptions run;
    run.plugin = plugin;
    run.module = module;
    run.mainWindow = mainWindow;
    run.fullSpeed = options.fast;
    run.idleMs = options.idleMs;
    // Declared after source, so its destructor, which waits for the thread, runs before the source
    // that thread reads is destroyed.
    VisThread vis(run, source);

    PlayResult result;
    if (!vis.Start()) {
        result.error = "cannot start the visualization thread";
        return result;
    }
    HostUiActions actions;
    // Both lambdas capture by reference; that holds because RunHostUi returns only after the
    // thread has ended.
    actions.openSettings = [&] { OpenSettingsPage(plugin, module, mainWindow, progress); };
    actions.stop = [&] { vis.RequestStop(); };
    result.stopped = RunHostUi(vis.Handle(), source, options, actions);
    vis.Wait(INFINITE);
    const VisRunResult& ran = vis.Result();
    result.error = ran.error;
    result.initResult = ran.initResult;
    result.frames = ran.frames;
    result.positionMs = source.PositionMs();
    // The summary line is printed only when the module loaded and Init returned 0.
    if (result.error.empty() && result.initResult == 0)
        progress.Finish(result.positionMs, audio.DurationMs(), result.frames, source.ElapsedMs());
    return result;
}

}  // namespace

PlayResult PlayTrack(const std::string& plugin, int module, HWND mainWindow, const WavAudio& audio,
                     const PlayOptions& options, ProgressLine& progress) {
    switch (options.pattern) {
        case HostPattern::kDecoder: return PlayInDecoderHost(plugin, module, mainWindow, audio, options, progress);
        case HostPattern::kWrapper: return PlayInWrapper(plugin, module, audio, options, progress);
        case HostPattern::kWinamp: break;
    }
    // kWinamp, and any value the switch doesn't name, play the Winamp way.
    return PlayInWinamp(plugin, module, mainWindow, audio, options, progress);
}
