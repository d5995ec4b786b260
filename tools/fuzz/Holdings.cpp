/*
 * Takes snapshots of what the process holds and compares two of them as text. Read gathers the
 * handle and thread counts, this process's message-only windows and UDP endpoints, and whether
 * WinSock and the plug-in module are loaded. LeftIn and GrownIn are called on the earlier snapshot
 * with the later one as `after`, and they report increases only.
 */
#include "tools/fuzz/Holdings.h"

#include "tools/common/ProcessFigures.h"
#include "tools/common/UdpEndpoints.h"

namespace fuzz {

namespace {

// Walks every message-only window in the system through FindWindowExW with HWND_MESSAGE, counting
// those whose owner process is this one.
int CountMessageWindows() {
    int count = 0;
    for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); window;
         window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr)) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        count += process == GetCurrentProcessId();
    }
    return count;
}

int CountUdpEndpoints(const std::set<unsigned short>& ownPorts, bool countUnowned) {
    int count = 0;
    for (const UdpEndpoint& endpoint : UdpEndpoints()) {
        const bool mine = endpoint.ownerPid == GetCurrentProcessId() || (countUnowned && endpoint.ownerPid == 0);
        // An endpoint counts when it is this process's (or unowned, with countUnowned) and its
        // port is not one of the service's own.
        count += mine && ownPorts.count(endpoint.port) == 0;
    }
    return count;
}

}  // namespace

Holdings Holdings::Read(const std::wstring& pluginPath, const std::set<unsigned short>& ownPorts,
                        bool privateNetwork) {
    Holdings now;
    const bench::ProcessFigures figures = bench::ReadProcessFigures();
    now.handles = figures.handles;
    now.threads = figures.threads;
    now.messageWindows = CountMessageWindows();
    now.winsockLoaded = GetModuleHandleW(L"wsock32.dll") != nullptr;
    now.udpEndpoints = CountUdpEndpoints(ownPorts, privateNetwork);
    // Looked up by the plug-in's full path, so another module with the same file name elsewhere
    // does not count.
    now.pluginLoaded = GetModuleHandleW(pluginPath.c_str()) != nullptr;
    return now;
}

std::string Holdings::LeftIn(const Holdings& after) const {
    std::string left;
    auto add = [&left](const std::string& what) { left += (left.empty() ? "" : ", ") + what; };
    // Only a change from not held to held is reported; a module loaded in both snapshots is not.
    if (after.pluginLoaded && !pluginLoaded) add("the plug-in still loaded");
    if (after.winsockLoaded && !winsockLoaded) add("WinSock loaded");
    if (after.udpEndpoints > udpEndpoints) add(std::to_string(after.udpEndpoints - udpEndpoints) + " UDP sockets");
    return left;
}

std::string Holdings::GrownIn(const Holdings& after) const {
    std::string grown;
    // A shrink is ignored. For example, handles 100→103 and threads 5→6 give "3 handles, 1
    // threads".
    if (after.handles > handles) grown = std::to_string(after.handles - handles) + " handles";
    if (after.threads > threads)
        grown += (grown.empty() ? "" : ", ") + std::to_string(after.threads - threads) + " threads";
    if (after.messageWindows > messageWindows)
        grown += (grown.empty() ? "" : ", ") + std::to_string(after.messageWindows - messageWindows) + " windows";
    return grown;
}

}  // namespace fuzz
