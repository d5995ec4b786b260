#pragma once
// What the process holds that a plug-in could leave behind once it is freed: handles,
// threads, message-only windows (the player timer's), WinSock (its library and UDP
// endpoints), and the plug-in module itself. Read before a case loads the plug-in and after
// the case freed it; the two must agree.
#include <windows.h>

#include <set>
#include <string>

namespace fuzz {

struct Holdings {
    long handles = 0;
    long threads = 0;
    int messageWindows = 0;
    bool winsockLoaded = false;
    int udpEndpoints = 0;
    bool pluginLoaded = false;

    // The holdings now; UDP endpoints on `ownPorts` (the fuzzer's own service) don't count.
    // Wine names a socket's owner only once the owner has used it: in a network of its own
    // (`privateNetwork`) the sockets of no named owner count too, elsewhere they may be any
    // program's.
    static Holdings Read(const std::wstring& pluginPath, const std::set<unsigned short>& ownPorts,
                         bool privateNetwork);
    // What `after` holds that this did not: the plug-in module, WinSock, UDP sockets ("" when
    // nothing).
    std::string LeftIn(const Holdings& after) const;
    // How many handles, threads and message-only windows `after` holds more than this (""
    // when none). The platform makes some for good at their first use (the first message box
    // of a thread brings a window), so a growth counts only when it comes again.
    std::string GrownIn(const Holdings& after) const;
};

}  // namespace fuzz
