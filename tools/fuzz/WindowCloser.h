#pragma once
// Answers the windows a case brings up, as a user would, from a thread of its own: the
// plug-in's "ERROR" message boxes get OK, its settings dialog gets Cancel (a case must not
// save settings), any other dialog of the process is closed. Each is counted once.
#include <windows.h>

#include <set>

#include "tools/fuzz/Tally.h"

namespace fuzz {

class WindowCloser {
public:
    explicit WindowCloser(Tally& tally);
    ~WindowCloser();
    WindowCloser(const WindowCloser&) = delete;
    WindowCloser& operator=(const WindowCloser&) = delete;

private:
    static DWORD WINAPI ThreadMain(void* self);
    static BOOL CALLBACK Visit(HWND window, LPARAM self);
    void Answer(HWND window);

    Tally& tally_;
    HANDLE stop_ = nullptr;
    HANDLE thread_ = nullptr;
    std::set<HWND> answered_;
};

}  // namespace fuzz
