// The DLL's entry. It runs under the loader lock, where Windows allows no call into another
// library (user32 and the driver's included), no loading or freeing of a library and no wait
// for another thread, so it does nothing of the run's. Nothing needs it to:
//   - a host that frees the DLL without Quit does not unload it: a run holds its own
//     reference to the DLL (plugin/ModulePin.h), so the run, its timer thread and its driver
//     links stay until the process ends or the host starts a module again;
//   - after Quit nothing of a run is left, so the objects' destructors call nothing;
//   - when the process ends with a run active, the objects forget the driver's links and the
//     diagnostic socket before their destructors run, since those libraries may already have
//     been shut down (docs/DESIGN.md, "An unload without Quit").
#include <windows.h>

#include "plugin/Lifecycle.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    // A non-null `reserved` at detach: the process is ending (a null one is a FreeLibrary).
    if (reason == DLL_PROCESS_DETACH && reserved != nullptr) LeaveRunToProcessEnd();
    return TRUE;
}
