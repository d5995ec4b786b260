#pragma once
// A player that runs a Winamp visualization plug-in from its decoder, as some players that load
// such plug-ins do: on its main thread, which dispatches its messages, it opens the module's
// settings (the dialog, modal) before every start, then calls Init; its decoder thread calls
// Render for every chunk of sound it decodes (576 samples of 44.1 kHz, about 77 a second),
// whatever delayMs and latencyMs ask for; when the track is over the decoder stops, and the
// main thread calls Quit (after `idleMs` of the visualization left on without frames). A
// Config mid-track comes from the main thread too, while the decoder renders.
#include <string>

#include "tools/host/TrackPlayer.h"

// The time one decoded chunk stands for: 576 samples at 44.1 kHz.
constexpr double kDecoderChunkMs = 576.0 * 1000.0 / 44100.0;

PlayResult PlayInDecoderHost(const std::string& plugin, int module, HWND mainWindow, const WavAudio& audio,
                             const PlayOptions& options, ProgressLine& progress);
