/*
 * A thread looks at the process's top-level windows every 10 ms until the destructor sets the stop
 * event, and answers each visible standard dialog by posting a button click, plus a close for
 * unknown ones. The set of answered handles, used only on that thread, keeps each window counted
 * once in the Tally.
 */
#include "tools/fuzz/WindowCloser.h"

#include <cstring>

namespace fuzz {

namespace {

constexpr DWORD kLookEveryMs = 10;
// Window handles are reused: forget the answered ones now and then.
constexpr size_t kRemembered = 256;

}  // namespace

WindowCloser::WindowCloser(Tally& tally) : tally_(tally) {
    stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, &WindowCloser::ThreadMain, this, 0, nullptr);
}

WindowCloser::~WindowCloser() {
    SetEvent(stop_);
    if (thread_) {
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
    }
    CloseHandle(stop_);
}

DWORD WINAPI WindowCloser::ThreadMain(void* param) {
    auto* self = static_cast<WindowCloser*>(param);
    // WAIT_TIMEOUT means the stop event is not set yet; any other result ends the loop and the
    // thread.
    while (WaitForSingleObject(self->stop_, kLookEveryMs) == WAIT_TIMEOUT) {
        EnumWindows(&WindowCloser::Visit, reinterpret_cast<LPARAM>(self));
    }
    return 0;
}

BOOL CALLBACK WindowCloser::Visit(HWND window, LPARAM param) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId()) reinterpret_cast<WindowCloser*>(param)->Answer(window);
    return TRUE;
}

void WindowCloser::Answer(HWND window) {
    char cls[16] = "", caption[32] = "";
    GetClassNameA(window, cls, sizeof cls);
    // "#32770" is the system's dialog class; a longer class name is cut to 15 characters and so
    // never matches, and hidden dialogs are left alone.
    if (std::strcmp(cls, "#32770") != 0 || !IsWindowVisible(window)) return;
    GetWindowTextA(window, caption, sizeof caption);
    // Captions are cut to 31 characters and must match exactly.
    const bool box = std::strcmp(caption, "ERROR") == 0;
    const bool settings = std::strcmp(caption, "Glowmeter") == 0;
    // Pressed again at every look while the window stays: one that comes before the window
    // handles its messages would be lost.
    const WPARAM button = box ? IDOK : IDCANCEL;
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, button)));
    if (!settings && !box) PostMessageA(window, WM_CLOSE, 0, 0);
    // Past 256 handles the set is emptied, so a handle reused by a new window is counted again; a
    // window still shown at that moment is counted a second time.
    if (answered_.size() > kRemembered) answered_.clear();
    // A false second means the window was already counted; the click above is still posted.
    if (!answered_.insert(window).second) return;
    if (box)
        tally_.CountBox();
    else
        tally_.CountDialog();
}

}  // namespace fuzz
