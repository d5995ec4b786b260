#include "tools/fuzz/Holdings.h"

#include <winsock2.h>
#include <iphlpapi.h>

#include <vector>

#include "tools/common/ProcessFigures.h"

namespace fuzz {

namespace {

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
    std::vector<char> table(16384);
    for (int attempt = 0; attempt < 5; ++attempt) {
        DWORD size = static_cast<DWORD>(table.size());
        const DWORD result = GetExtendedUdpTable(table.data(), &size, FALSE, AF_INET, UDP_TABLE_OWNER_PID, 0);
        if (result == ERROR_INSUFFICIENT_BUFFER) {
            table.resize(size + 1024);
            continue;
        }
        if (result != NO_ERROR) return 0;
        const auto* rows = reinterpret_cast<const MIB_UDPTABLE_OWNER_PID*>(table.data());
        int count = 0;
        for (DWORD i = 0; i < rows->dwNumEntries; ++i) {
            const MIB_UDPROW_OWNER_PID& row = rows->table[i];
            const unsigned short port = ntohs(static_cast<u_short>(row.dwLocalPort));
            const bool mine = row.dwOwningPid == GetCurrentProcessId() || (countUnowned && row.dwOwningPid == 0);
            if (mine && ownPorts.count(port) == 0)
                ++count;
        }
        return count;
    }
    return 0;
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
    now.pluginLoaded = GetModuleHandleW(pluginPath.c_str()) != nullptr;
    return now;
}

std::string Holdings::LeftIn(const Holdings& after) const {
    std::string left;
    auto add = [&left](const std::string& what) { left += (left.empty() ? "" : ", ") + what; };
    if (after.pluginLoaded && !pluginLoaded) add("the plug-in still loaded");
    if (after.winsockLoaded && !winsockLoaded) add("WinSock loaded");
    if (after.udpEndpoints > udpEndpoints) add(std::to_string(after.udpEndpoints - udpEndpoints) + " UDP sockets");
    return left;
}

std::string Holdings::GrownIn(const Holdings& after) const {
    std::string grown;
    if (after.handles > handles) grown = std::to_string(after.handles - handles) + " handles";
    if (after.threads > threads)
        grown += (grown.empty() ? "" : ", ") + std::to_string(after.threads - threads) + " threads";
    if (after.messageWindows > messageWindows)
        grown += (grown.empty() ? "" : ", ") + std::to_string(after.messageWindows - messageWindows) + " windows";
    return grown;
}

}  // namespace fuzz
