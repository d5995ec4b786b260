#include "tools/fuzz/Session.h"

#include "tools/common/Utf8Text.h"
#include "support/FineClock.h"
#include "tools/host/FrameClock.h"
#include "tools/nvapi_sim/NvapiSim.h"

namespace fuzz {

Session::Session(Context& context, const Machine& machine) : context_(context), machine_(machine) {}

Session::~Session() {
    Free();
    // A run the host freed without Quit keeps the DLL loaded: the host's next start ends it.
    if (inRun_ && Load(context_.mainWindow)) {
        Quit(0);
        Free();
    }
}

bool Session::Load(HWND parent) {
    if (plugin_) return true;
    context_.Tell("load the plug-in");
    plugin_.reset(new VisPlugin);
    std::string error;
    Deadline deadline(context_.guard, "loading the plug-in", kCallDeadlineMs);
    if (!plugin_->Load(Utf8FromWide(context_.stage.DllPath().c_str()), context_.mainWindow, error)) {
        context_.tally.Print("cannot load the plug-in: " + error);
        plugin_.reset();
        return false;
    }
    for (int i = 0; i < 3; ++i) modules_[i] = plugin_->Prepare(i, parent, error);
    return modules_[0] && modules_[1] && modules_[2];
}

void Session::Free() {
    if (!plugin_) return;
    context_.Tell(inRun_ ? "free the plug-in during its run" : "free the plug-in");
    {
        Deadline deadline(context_.guard, "freeing the plug-in", kCallDeadlineMs);
        plugin_.reset();
    }
    for (winampVisModule*& module : modules_) module = nullptr;
    // A run holds the DLL: freed during a run, it stays loaded with the run, its settings and
    // its lights, and the next load finds it so. Otherwise the next load starts afresh.
    if (!inRun_) {
        live_ = Slots();
        named_.clear();
    }
    NvSim_ClearCalls();
}

winampVisModule* Session::GetModule(int index) {
    if (!plugin_) return nullptr;
    context_.Tell("getModule(" + std::to_string(index) + ")");
    Deadline deadline(context_.guard, "getModule", kCallDeadlineMs);
    winampVisModule* module = plugin_->Header().getModule(index);
    const bool listed = index >= 0 && index <= 2;
    if (listed != (module != nullptr))
        context_.tally.Report(Finding::kWrongResult, "getModule(" + std::to_string(index) + ") gave " +
                                                         (module ? "a module" : "none"));
    return module;
}

void Session::Init(int module) {
    context_.Tell("Init module " + std::to_string(module));
    // The run loads the file; one that can't be read leaves the settings as they stood.
    if (context_.stage.SettingsReadable()) live_ = ReadSlots(context_.stage.SettingsPath());
    named_ = machine_.Named(live_);
    {
        Deadline deadline(context_.guard, "Init", kCallDeadlineMs);
        modules_[module]->Init(modules_[module]);
    }
    inRun_ = true;
    NvSim_ClearCalls();
}

void Session::Render(int module) {
    context_.Tell("Render module " + std::to_string(module));
    NvSim_ClearCalls();
    const double start = FineClockMs();
    {
        Deadline deadline(context_.guard, "Render", kFrameDeadlineMs);
        modules_[module]->Render(modules_[module]);
    }
    context_.tally.CountFrame(FineClockMs() - start);
    machine_.JudgeFrameSets(named_, inRun_, context_.tally);
    // The host's thread goes on dispatching between frames: the player timer ticks there.
    PumpMessages();
    NvSim_ClearCalls();
    if (afterFrame) afterFrame(inRun_);
}

void Session::Quit(int module) {
    context_.Tell("Quit module " + std::to_string(module));
    {
        Deadline deadline(context_.guard, "Quit", kCallDeadlineMs);
        modules_[module]->Quit(modules_[module]);
    }
    inRun_ = false;
    NvSim_ClearCalls();
}

void Session::Config(int module) {
    context_.Tell("Config module " + std::to_string(module) + " (Cancel)");
    // A cancelled dialog leaves the settings it loaded live (the lights a run opened stay).
    if (context_.stage.SettingsReadable()) live_ = ReadSlots(context_.stage.SettingsPath());
    {
        Deadline deadline(context_.guard, "Config", kDialogDeadlineMs);
        modules_[module]->Config(modules_[module]);
    }
    NvSim_ClearCalls();
}

void Session::Pause(int ms) {
    context_.Tell("wait " + std::to_string(ms) + " ms");
    const FrameClock clock;
    clock.WaitUntil(static_cast<uint64_t>(ms));
}

CaseWatch::CaseWatch(Context& context)
    : context_(context),
      folder_(context.stage.Read()),
      holdings_(Holdings::Read(context.stage.DllPath(), context.ownPorts, context.privateNetwork)) {}

void CaseWatch::Rebase() { folder_ = context_.stage.Read(); }

void CaseWatch::Finish() {
    const std::wstring changed = Stage::Difference(folder_, context_.stage.Read());
    if (!changed.empty()) context_.tally.Report(Finding::kFileChanged, Utf8FromWide(changed.c_str()));
    const Holdings after = Holdings::Read(context_.stage.DllPath(), context_.ownPorts, context_.privateNetwork);
    const std::string left = holdings_.LeftIn(after);
    if (!left.empty()) context_.tally.Report(Finding::kResourcesLeft, left + " after the plug-in was freed");
    context_.grown = holdings_.GrownIn(after);
}

}  // namespace fuzz
