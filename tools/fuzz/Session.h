#pragma once
// The plug-in as one case drives it: the copy in the fuzzer's folder, loaded and freed as a
// host loads and frees it, its three modules made ready as Winamp makes them, and every entry
// called against a deadline. The session knows whether a run is under way and which lights
// its settings name, and judges every frame's sets by that. A run holds the DLL until Quit:
// freed during a run, the DLL stays loaded with the run (the next load finds it), and the
// session's end starts and quits a module once more, as a host's next start would, so that
// the case leaves nothing.
#include <functional>
#include <memory>

#include "sdk/WinampVis.h"
#include "tools/fuzz/Context.h"
#include "tools/fuzz/Holdings.h"
#include "tools/fuzz/Machine.h"
#include "tools/host/VisPlugin.h"

namespace fuzz {

class Session {
public:
    Session(Context& context, const Machine& machine);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Loads the copy and makes its modules ready with `parent` as their owner window.
    bool Load(HWND parent);
    void Free();
    bool Loaded() const { return plugin_ != nullptr; }
    // The header's module `index` as the plug-in lists it (null: none); out-of-range indexes
    // must give none.
    winampVisModule* GetModule(int index);

    void Init(int module);
    // One frame; `afterFrame` (when set) judges what else the frame did, told whether a run
    // was under way.
    void Render(int module);
    void Quit(int module);
    void Config(int module);
    // The host's time between frames, its messages dispatched meanwhile: the plug-in sets the
    // lights at its module's pace, not at every frame.
    void Pause(int ms);
    bool InRun() const { return inRun_; }
    // The lights the run's settings name.
    const Lights& Named() const { return named_; }
    winampVisModule* Record(int module) const { return modules_[module]; }

    std::function<void(bool inRun)> afterFrame;

private:
    Context& context_;
    const Machine& machine_;
    std::unique_ptr<VisPlugin> plugin_;
    winampVisModule* modules_[3] = {};
    bool inRun_ = false;
    Slots live_ = {};  // the slots as the plug-in holds them: loaded by Init and by Config
    Lights named_;     // the lights the run's settings name
};

// Watches one case from before the plug-in is loaded to after it was freed: the folder's
// files must be as they were, and the process must hold what it held.
class CaseWatch {
public:
    explicit CaseWatch(Context& context);
    // The folder as it is now is the one to compare with: the case itself wrote into it.
    void Rebase();
    // Compares and reports a changed file and what the freed plug-in left; the handles and
    // threads the process holds more than before go to the context's `grown`. Call once the
    // plug-in is freed.
    void Finish();

private:
    Context& context_;
    FolderContent folder_;
    Holdings holdings_;
};

}  // namespace fuzz
