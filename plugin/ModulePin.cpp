#include "plugin/ModulePin.h"

#include <windows.h>

namespace {

HMODULE g_Pinned = nullptr;  // the run's threads (Init and Quit come in order)

LPCWSTR InThisModule() { return reinterpret_cast<LPCWSTR>(&PinModule); }

}  // namespace

void PinModule() {
    if (g_Pinned) return;
    HMODULE self = nullptr;
    constexpr DWORD kLookUp = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    if (!GetModuleHandleExW(kLookUp, InThisModule(), &self)) return;
    // Code linked into a program (the tests) has nothing to pin: a program is never unloaded.
    if (self == GetModuleHandleW(nullptr)) return;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, InThisModule(), &g_Pinned);
}

void UnpinModule() {
    HMODULE pinned = g_Pinned;
    g_Pinned = nullptr;
    if (pinned) FreeLibrary(pinned);
}
