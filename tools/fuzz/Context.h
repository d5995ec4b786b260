#pragma once
// What every case of a fuzzing run shares: the tally, the guard, the folder, the host's main
// window, and whether the run has a network of its own.
#include <windows.h>

#include <set>
#include <string>

#include "tools/fuzz/CaseGuard.h"
#include "tools/fuzz/Stage.h"
#include "tools/fuzz/Tally.h"

namespace fuzz {

// Deadlines of the calls into the plug-in: far beyond what any of them takes (a frame is
// bounded to about 200 ms even against the slowest service), so only a call that never
// returns passes them.
constexpr DWORD kCallDeadlineMs = 15000;
constexpr DWORD kFrameDeadlineMs = 5000;
constexpr DWORD kDialogDeadlineMs = 30000;

struct Context {
    Tally& tally;
    CaseGuard& guard;
    Stage& stage;
    HWND mainWindow;       // the host's main window, owner of the plug-in's boxes
    bool privateNetwork;   // the process has a network of its own: port 30000 is ours
    bool verbose;          // a replay: every step is told
    std::set<unsigned short> ownPorts;  // UDP ports of the fuzzer's own service
    // The handles, threads and windows the last case left more than it found, once the
    // plug-in was freed ("" when none). The run plays such a case again before it counts it: a first call
    // into the platform may set up what it keeps for good (a thread's message queue, a cached
    // handle), a leak leaves more every time.
    std::string grown;

    void Tell(const std::string& step) const {
        if (verbose) tally.Print("  " + step);
    }
};

}  // namespace fuzz
