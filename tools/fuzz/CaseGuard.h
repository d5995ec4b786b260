#pragma once
// Watches the cases as they run:
// - every access violation is counted by a vectored handler (first chance, so one the
//   platform catches for itself is counted too), with the module it happened in;
// - an exception nobody handles is a crash: the case's seed and the summary so far are
//   printed and the process ends (exit code 4);
// - each call into the plug-in runs against a deadline: a watchdog thread that sees one
//   passed reports a hang with the case's seed, prints the summary and ends the process
//   (exit code 3), since a call that never returns can't be taken back;
// - the index and seed of the case under way are written to a progress file, so that a
//   death no handler sees (a stack overflow) still names its case.
#include <windows.h>

#include <cstdint>
#include <string>

#include "tools/fuzz/Tally.h"

namespace fuzz {

constexpr int kExitHang = 3;
constexpr int kExitCrash = 4;

class CaseGuard {
public:
    // One guard per process; `progressPath` may be empty (no progress file).
    CaseGuard(Tally& tally, const std::wstring& progressPath);
    ~CaseGuard();
    CaseGuard(const CaseGuard&) = delete;
    CaseGuard& operator=(const CaseGuard&) = delete;

    void StartCase(uint64_t index, uint64_t seed);
    // The call named `what` must return within `ms`; Disarm when it did.
    void Arm(const char* what, DWORD ms);
    void Disarm();

private:
    static DWORD WINAPI WatchMain(void* self);
    static LONG CALLBACK OnException(EXCEPTION_POINTERS* info);
    static LONG WINAPI OnUnhandled(EXCEPTION_POINTERS* info);

    Tally& tally_;
    HANDLE progress_ = INVALID_HANDLE_VALUE;
    HANDLE watcher_ = nullptr;
    HANDLE stop_ = nullptr;
    void* handler_ = nullptr;
    volatile LONG armed_ = 0;
    volatile LONG64 deadline_ = 0;  // GetTickCount64 value
    const char* volatile what_ = "";
};

// Arms the guard for one call and disarms it when the scope ends.
class Deadline {
public:
    Deadline(CaseGuard& guard, const char* what, DWORD ms) : guard_(guard) { guard_.Arm(what, ms); }
    ~Deadline() { guard_.Disarm(); }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    CaseGuard& guard_;
};

// The file name of the module that holds `address` ("?" when none does).
std::string ModuleOf(const void* address);

}  // namespace fuzz
