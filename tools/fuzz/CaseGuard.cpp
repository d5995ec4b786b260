/*
 * Puts the guard declared in the header to work. The constructor publishes itself and the tally in
 * file-scope pointers so the static callbacks, which get no this pointer, can reach them. It then
 * opens the progress file, installs a first-chance vectored handler and an unhandled-exception
 * filter, and starts the watchdog thread. Arm and Disarm publish a deadline through interlocked
 * writes that the watchdog polls every 50 ms. The destructor stops and joins the watchdog before
 * it undoes the rest.
 */
#include "tools/fuzz/CaseGuard.h"

#include <cstdio>

#include "tools/common/Utf8Text.h"

namespace fuzz {

namespace {

// Set by the constructor and cleared by the destructor; the exception callbacks check g_Tally for
// null before they report.
CaseGuard* g_Guard = nullptr;
Tally* g_Tally = nullptr;

// How often the watchdog wakes, so a hang is seen up to about 50 ms after its deadline.
constexpr DWORD kWatchEveryMs = 50;

// Exceptions that end a process when nobody handles them, as they come to the unhandled filter.
std::string ExceptionText(const EXCEPTION_RECORD& record) {
    char text[96];
    std::snprintf(text, sizeof text, "exception 0x%08lx at %p in ", static_cast<unsigned long>(record.ExceptionCode),
                  record.ExceptionAddress);
    return text + ModuleOf(record.ExceptionAddress);
}

}  // namespace

std::string ModuleOf(const void* address) {
    HMODULE module = nullptr;
    // FROM_ADDRESS reads the pointer as an address inside a module rather than a name, and
    // UNCHANGED_REFCOUNT leaves the module's load count alone, so no FreeLibrary is owed.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<const wchar_t*>(address), &module))
        return "?";
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(module, path, MAX_PATH);
    const wchar_t* name = path;
    // Keeps what follows the last separator, so C:\x\glow.dll gives glow.dll; a path with no
    // separator stays whole.
    for (const wchar_t* p = path; *p; ++p)
        if (*p == L'\\' || *p == L'/') name = p + 1;
    return Utf8FromWide(name);
}

CaseGuard::CaseGuard(Tally& tally, const std::wstring& progressPath) : tally_(tally) {
    g_Guard = this;
    g_Tally = &tally;
    if (!progressPath.empty())
        progress_ = CreateFileW(progressPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0,
                                nullptr);
    // The first argument of 1 puts this handler ahead of any vectored handlers already installed.
    handler_ = AddVectoredExceptionHandler(1, &CaseGuard::OnException);
    SetUnhandledExceptionFilter(&CaseGuard::OnUnhandled);
    stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The watcher starts last, after stop_ exists, because WatchMain waits on stop_.
    watcher_ = CreateThread(nullptr, 0, &CaseGuard::WatchMain, this, 0, nullptr);
}

CaseGuard::~CaseGuard() {
    // The watcher is stopped and joined before anything else, because it reads tally_ and may end
    // the process.
    SetEvent(stop_);
    if (watcher_) {
        WaitForSingleObject(watcher_, INFINITE);
        CloseHandle(watcher_);
    }
    CloseHandle(stop_);
    if (handler_) RemoveVectoredExceptionHandler(handler_);
    SetUnhandledExceptionFilter(nullptr);
    if (progress_ != INVALID_HANDLE_VALUE) CloseHandle(progress_);
    g_Guard = nullptr;
    g_Tally = nullptr;
}

void CaseGuard::StartCase(uint64_t index, uint64_t seed) {
    tally_.StartCase(seed);
    if (progress_ == INVALID_HANDLE_VALUE) return;
    // Always the same length, written over the last: "index seed\n".
    char line[64];
    // %020llu pads the index to 20 digits, which is the width of the largest 64-bit value.
    const int length = std::snprintf(line, sizeof line, "%020llu %s\n", static_cast<unsigned long long>(index),
                                     SeedText(seed).c_str());
    DWORD written = 0;
    // Rewinds so that each line overwrites the last; FILE_SHARE_READ lets another process read the
    // file meanwhile.
    SetFilePointer(progress_, 0, nullptr, FILE_BEGIN);
    WriteFile(progress_, line, static_cast<DWORD>(length), &written, nullptr);
}

void CaseGuard::Arm(const char* what, DWORD ms) {
    what_ = what;
    // The name and the deadline are stored before armed_ is set, so the watchdog never sees the
    // guard armed with a stale deadline.
    InterlockedExchange64(&deadline_, static_cast<LONG64>(GetTickCount64() + ms));
    InterlockedExchange(&armed_, 1);
}

void CaseGuard::Disarm() { InterlockedExchange(&armed_, 0); }

DWORD WINAPI CaseGuard::WatchMain(void* param) {
    auto* self = static_cast<CaseGuard*>(param);
    while (WaitForSingleObject(self->stop_, kWatchEveryMs) == WAIT_TIMEOUT) {
        // Armed at tick 1000 with 5000 ms, the first wake at or after tick 6000 reports the hang.
        if (!self->armed_ || static_cast<LONG64>(GetTickCount64()) < self->deadline_) continue;
        self->tally_.Report(Finding::kHang, std::string(self->what_) + " did not return in time");
        self->tally_.PrintSummary();
        TerminateProcess(GetCurrentProcess(), kExitHang);
    }
    return 0;
}

LONG CALLBACK CaseGuard::OnException(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD& record = *info->ExceptionRecord;
    // ExceptionInformation[0] is 1 for a write and [1] is the address touched; any other kind is
    // shown as a read.
    if (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && g_Tally) {
        char text[96];
        std::snprintf(text, sizeof text, "access violation (%s of %p) at %p in ",
                      record.ExceptionInformation[0] == 1 ? "write" : "read",
                      reinterpret_cast<void*>(record.ExceptionInformation[1]), record.ExceptionAddress);
        g_Tally->Report(Finding::kAccessViolation, text + ModuleOf(record.ExceptionAddress));
    }
    // Lets the usual handlers run, so a violation that is caught goes on as before and one that is
    // not still reaches OnUnhandled.
    return EXCEPTION_CONTINUE_SEARCH;
}

LONG WINAPI CaseGuard::OnUnhandled(EXCEPTION_POINTERS* info) {
    if (g_Tally) {
        g_Tally->Report(Finding::kCrash, ExceptionText(*info->ExceptionRecord));
        g_Tally->PrintSummary();
    }
    TerminateProcess(GetCurrentProcess(), kExitCrash);
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace fuzz
