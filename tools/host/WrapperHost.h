#pragma once
// A wrapper that runs Winamp visualization plug-ins inside another player, as such wrappers
// do: its UI thread loads the DLL without Init just to list its modules (and, to show the
// settings, as Winamp's Preferences page does), and gives the plug-in a parent window of its
// own that answers only some of Winamp's messages; a thread of the wrapper's own loads the
// DLL, calls Init, renders a frame every delayMs (dispatching no messages), renders a few
// more silent frames once the track is over, keeps the module on for `idleMs` and calls Quit.
// The settings open from the UI thread while that thread renders.
#include <string>

#include "tools/host/TrackPlayer.h"

// Frames the wrapper still renders after the track, with silent rows.
constexpr int kWrapperFramesAfterTrack = 3;

PlayResult PlayInWrapper(const std::string& plugin, int module, const WavAudio& audio, const PlayOptions& options,
                         ProgressLine& progress);
