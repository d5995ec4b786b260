// glowmeter-fuzz: random cases against the plug-in beside it, with their seeds, so that any
// case that finds something can be played again. See FuzzOptions.cpp for the command line.
#include <windows.h>
#include <commctrl.h>

#include "tools/common/ConsoleText.h"
#include "tools/common/Utf8Text.h"
#include "tools/fuzz/CaseGuard.h"
#include "tools/fuzz/FuzzOptions.h"
#include "tools/fuzz/Modes.h"
#include "tools/fuzz/WindowCloser.h"
#include "tools/host/FrameClock.h"

namespace {

using namespace fuzz;

using CaseFn = void (*)(Context&, Random&);

// Any mode not named here plays the service case.
CaseFn CaseOf(const std::string& mode) {
    if (mode == "settings") return SettingsCase;
    if (mode == "host") return HostCase;
    if (mode == "calls") return CallCase;
    if (mode == "exports") return ExportCase;
    return ServiceCase;
}

std::wstring FolderFor(const FuzzOptions& options) {
    if (!options.folder.empty()) {
        wchar_t full[MAX_PATH] = L"";
        // A relative folder is made absolute, since the current directory is later changed to the
        // folder itself.
        GetFullPathNameW(WideFromUtf8(options.folder).c_str(), MAX_PATH, full, nullptr);
        return full;
    }
    wchar_t temp[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, temp);
    // With no folder given, the mode picks a folder under the temp path, such as
    // glowmeter-fuzz-calls.
    return std::wstring(temp) + L"glowmeter-fuzz-" + WideFromUtf8(options.mode);
}

// Plays one case; one after which the process holds more handles or threads is played again,
// and counted only when it grows them again.
void PlayCase(CaseFn play, Context& context, uint64_t seed) {
    Random random(seed);
    // Cleared so that grown reflects only this play.
    context.grown.clear();
    play(context, random);
    if (context.grown.empty()) return;
    // The same seed replays the identical case muted, so its findings are not counted twice.
    // Growth is reported only when it happens again.
    context.tally.Mute(true);
    Random again(seed);
    context.grown.clear();
    play(context, again);
    context.tally.Mute(false);
    if (!context.grown.empty())
        context.tally.Report(Finding::kResourcesLeft, context.grown + " more after the plug-in was freed, twice");
}

int Run(const FuzzOptions& options) {
    Tally tally(options.mode);
    Stage stage(FolderFor(options));
    if (!stage.Ok()) {
        WriteText(StdStream::Err, "glowmeter-fuzz: cannot use the folder " + Utf8FromWide(stage.Folder().c_str()) +
                                      " (it must be empty or the fuzzer's, and the plug-in must be beside this program)\n");
        return 2;
    }
    // Cases are run from inside the folder: whatever a call writes into the current folder
    // shows there.
    SetCurrentDirectoryW(stage.Folder().c_str());
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&classes);
    // A plain STATIC window titled Winamp serves as the host's main window and owns the plug-in's
    // boxes.
    HWND mainWindow = CreateWindowExA(0, "STATIC", "Winamp", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                      nullptr, nullptr);
    CaseGuard guard(tally, WideFromUtf8(options.progress));
    WindowCloser closer(tally);
    // Replay mode turns on verbose; ownPorts and grown start empty.
    Context context{tally, guard, stage, mainWindow, options.privateNetwork, options.replay, {}, {}};
    if (options.mode == "service") {
        if (!options.privateNetwork) {
            WriteText(StdStream::Err, "glowmeter-fuzz: the service mode needs --private-network\n");
            return 2;
        }
        // ServiceReady runs only after the private-network check, since only then is port 30000
        // the run's own.
        if (!ServiceReady(context)) {
            WriteText(StdStream::Err, "glowmeter-fuzz: port 30000 of 127.0.0.1 can't be had\n");
            return 2;
        }
    }
    const CaseFn play = CaseOf(options.mode);

    if (options.replay) {
        tally.Print("replaying " + options.mode + " case " + SeedText(options.replaySeed));
        // A replay has index 0 in the progress file.
        guard.StartCase(0, options.replaySeed);
        PlayCase(play, context, options.replaySeed);
    } else {
        const FrameClock clock;
        // 2.5 seconds gives a limit of 2500 ms.
        const uint64_t limitMs = static_cast<uint64_t>(options.seconds * 1000.0);
        // Runs until the time limit passes or, when cases is not 0, until that many cases have
        // run.
        for (uint64_t index = 0; clock.ElapsedMs() < limitMs && (options.cases == 0 || index < options.cases); ++index) {
            // Each seed comes from the base seed and the index, so any case can be rebuilt from
            // the pair.
            const uint64_t seed = CaseSeed(options.seed, index);
            guard.StartCase(index, seed);
            PlayCase(play, context, seed);
        }
    }
    tally.PrintSummary();
    DestroyWindow(mainWindow);
    // Returns 1 if there was any finding; setup failures return 2, and the guard's exits are 3 and
    // 4.
    return tally.AnyFinding() ? 1 : 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const Utf8Arguments arguments(argc, argv);
    FuzzOptions options;
    std::string error;
    // The program's own name is skipped before parsing.
    if (!ParseFuzzOptions(arguments.Count() - 1, arguments.Values() + 1, options, error)) {
        WriteText(StdStream::Err, "glowmeter-fuzz: " + error + "\n" + kFuzzUsage);
        return 2;
    }
    if (options.help) {
        WriteText(StdStream::Out, kFuzzUsage);
        return 0;
    }
    return Run(options);
}
