#pragma once
// A local illumination service that answers badly: on 127.0.0.1:30000 (in the fuzzer's own
// network), from a thread of its own, each request gets what the case's script draws for
// it: a right reply, a wrong status, a wrong length, random bytes, copies, a delay, silence, a
// reply from another port or to another port, a reply held back until the next request, or
// a flood of junk first. Every request it gets is kept for the fuzzer to judge.
#include <winsock2.h>
#include <windows.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "client/LightMessage.h"
#include "tools/fuzz/Random.h"

namespace fuzz {

struct ServiceRequest {
    std::string bytes;  // the datagram as it came
};

class MisbehavingService {
public:
    MisbehavingService();
    ~MisbehavingService();
    MisbehavingService(const MisbehavingService&) = delete;
    MisbehavingService& operator=(const MisbehavingService&) = delete;

    bool Ok() const { return thread_ != nullptr; }
    // The service's own ports (no socket of the plug-in's).
    std::set<unsigned short> Ports() const;
    // From now on requests are answered as a generator seeded with `seed` draws; what the last
    // case left pending is dropped.
    void Script(uint64_t seed);
    // Waits until the service has handled every datagram sent to it before the call, and
    // hands over the requests that came since the last call.
    std::vector<ServiceRequest> Collect();

private:
    struct Send {
        ULONGLONG due;
        SOCKET from;
        sockaddr_in to;
        std::string bytes;
    };

    static DWORD WINAPI ThreadMain(void* self);
    void Serve();
    void Receive(SOCKET socket);
    void Answer(SOCKET socket, const sockaddr_in& client, const std::string& request);
    void SendDue();

    SOCKET main_ = INVALID_SOCKET;
    SOCKET other_ = INVALID_SOCKET;
    SOCKET marker_ = INVALID_SOCKET;
    unsigned short otherPort_ = 0;
    unsigned short markerPort_ = 0;
    HANDLE thread_ = nullptr;
    volatile LONG stop_ = 0;
    CRITICAL_SECTION guard_;
    Random script_{0};
    std::vector<Send> pending_;
    std::string heldBack_;   // a reply kept for the next request
    sockaddr_in heldFor_ = {};
    std::vector<ServiceRequest> requests_;
    LONG markersSent_ = 0;
    volatile LONG markersSeen_ = 0;
};

}  // namespace fuzz
