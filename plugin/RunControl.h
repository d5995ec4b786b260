#pragma once
// Whether a run is active, which thread renders it, and the settings that Config hands over.
//
// A run is started by Init and ended by Quit; between them the host calls Render, on the
// thread Init ran on (Winamp's visualization thread) or on another (a player's decoder
// thread). The thread that renders alone writes the live settings during the run and sets the
// lights. Config comes from the host's UI thread (Winamp's Preferences page loads the DLL a
// second time, calls Config and frees the DLL again at once), so it never starts, restarts or
// ends a run itself. With no run active it updates the live settings and starts nothing; with
// a run active it leaves the new settings here, and the rendering thread takes them before its
// next frame (a Config made on that very thread takes them at once).
//
// The guard is held only for short copies and for Init's and Quit's own steps. Render never
// waits for it: it only tries it, and a busy guard leaves the hand-over to the next frame.
#include <windows.h>

#include <atomic>

#include "settings/PluginCfg.h"

// What Config left for the run: how its dialog ended, with the settings that came of it.
enum class DialogResult : int {
    kNone = 0,
    kCancelled = 1,  // the settings a cancelled dialog reloaded from the file: the run goes on with them
    kApplied = 2,    // the settings of an applied dialog: the run restarts with them
};

class RunControl {
public:
    RunControl();
    ~RunControl();
    RunControl(const RunControl&) = delete;
    RunControl& operator=(const RunControl&) = delete;

    void Lock();
    bool TryLock();
    void Unlock();

    // The rest is called with the guard held, but for IsActive and HasPending.
    void Begin();  // a run starts; no frame has been rendered yet
    void End();    // the run ended; nothing is left pending
    // Also read without the guard: Render's look whether it is inside a run.
    bool IsActive() const { return active_.load(std::memory_order_acquire); }
    // Without the guard: each frame notes the thread that renders it (0 before the first).
    void NoteRenderer(DWORD thread) { renderer_.store(thread, std::memory_order_relaxed); }
    DWORD Renderer() const { return renderer_.load(std::memory_order_relaxed); }

    // Leaves `settings` for the run. An applied dialog already waiting stays applied (the run
    // restarts), with the newer settings.
    void Post(DialogResult result, const PLUGINCFG& settings);
    // What is waiting, with its settings copied into `settings`; nothing waits afterwards.
    DialogResult Take(PLUGINCFG& settings);
    // The settings waiting for the run, or null: the newest settings the user has seen.
    const PLUGINCFG* Pending() const;
    // Whether anything waits, read without the guard (Render's quick look).
    bool HasPending() const { return pending_.load(std::memory_order_acquire) != DialogResult::kNone; }

private:
    CRITICAL_SECTION guard_;
    std::atomic<bool> active_{false};
    std::atomic<DWORD> renderer_{0};
    std::atomic<DialogResult> pending_{DialogResult::kNone};
    PLUGINCFG settings_ = {};
};

// The process's one run control.
extern RunControl g_Run;

// Holds the run control's guard for its scope; Release and Acquire step out and back in.
class RunLock {
public:
    RunLock() { Acquire(); }
    ~RunLock() { Release(); }
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    void Acquire() {
        if (!held_) g_Run.Lock();
        held_ = true;
    }
    void Release() {
        if (held_) g_Run.Unlock();
        held_ = false;
    }

private:
    bool held_ = false;
};
