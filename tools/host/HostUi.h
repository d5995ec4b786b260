#pragma once
// The host's UI thread while a run plays on another thread: it keeps its messages flowing
// (the plug-in's dialogs and any window of this thread live on them), ends the run on Ctrl+C,
// and opens the plug-in's settings when the track reaches a given moment or when the user
// presses "c" on the console.
#include <windows.h>

#include <functional>

#include "tools/host/TrackPlayer.h"

class ProgressLine;
class TrackSource;

struct HostUiActions {
    std::function<void()> openSettings;  // on this thread, as the player opens them
    std::function<void()> stop;          // asks the run to end
};

// Returns once `worker` has ended; true when the run was stopped through `options.stop`.
bool RunHostUi(HANDLE worker, const TrackSource& source, const PlayOptions& options, const HostUiActions& actions);

// Keeps this thread's messages flowing for `ms` milliseconds, or until `options.stop` is set
// (true then): a player whose music has stopped and whose visualization stays on.
bool IdleWithMessages(uint64_t ms, const PlayOptions& options);

// The note on the progress line when the settings open mid-track, and the settings opened as
// Winamp's Preferences page does (a load of the DLL of its own).
void NoteSettingsOpen(ProgressLine& progress);
void OpenSettingsPage(const std::string& plugin, int module, HWND mainWindow, ProgressLine& progress);
