/*
 * Runs a UDP service on loopback that answers requests as a seeded script draws. The constructor
 * opens three sockets and starts the thread that loops in Serve: it receives on the main or the
 * other socket, then SendDue sends the queued replies whose time has come. Script reseeds the
 * behaviour and drops what was pending. Collect sends a numbered marker from the third socket and
 * waits until the thread has seen it. guard_ protects script_, pending_, heldBack_ and requests_
 * between the thread and the caller.
 */
#include "tools/fuzz/MisbehavingService.h"

#include <cstring>

#include "tools/common/LoopbackSocket.h"

namespace fuzz {

namespace {

constexpr char kMarker[] = "fuzz-marker";
// Collect waits at most this long for its marker, then returns what has come anyway.
constexpr DWORD kCollectWaitMs = 3000;
// Each poll lasts 5 ms, so stop_ and delayed replies are looked at about that often.
constexpr long kPollUs = 5000;

// A loopback socket that holds bursts (a flood, copies of replies) without dropping them.
SOCKET ServiceSocket(unsigned short port) {
    const SOCKET s = LoopbackUdpSocket(port);
    // A 1 MiB receive buffer, so floods and reply copies are not dropped.
    const int bufferBytes = 1 << 20;
    if (s != INVALID_SOCKET)
        setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&bufferBytes), sizeof bufferBytes);
    return s;
}

std::string Reply(const std::string& request, int32_t status) {
    LIGHTMSG message = {};
    // Short requests leave the rest of the record zero and longer ones are cut; only the status is
    // rewritten.
    std::memcpy(&message, request.data(), request.size() < sizeof message ? request.size() : sizeof message);
    message.status = status;
    return std::string(reinterpret_cast<const char*>(&message), sizeof message);
}

}  // namespace

MisbehavingService::MisbehavingService() {
    InitializeCriticalSection(&guard_);
    WSADATA data;
    // If any step here fails, thread_ stays null and Ok reports false.
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
    main_ = ServiceSocket(kLightServicePort);
    // Port 0 lets the system pick; LocalPort reads the chosen port back.
    other_ = ServiceSocket(0);
    marker_ = ServiceSocket(0);
    if (main_ == INVALID_SOCKET || other_ == INVALID_SOCKET || marker_ == INVALID_SOCKET) return;
    otherPort_ = LocalPort(other_);
    markerPort_ = LocalPort(marker_);
    // The thread starts last, once every socket and port is ready.
    thread_ = CreateThread(nullptr, 0, &MisbehavingService::ThreadMain, this, 0, nullptr);
}

MisbehavingService::~MisbehavingService() {
    if (thread_) {
        // The thread must have finished before its sockets are closed.
        InterlockedExchange(&stop_, 1);
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
    }
    for (SOCKET s : {main_, other_, marker_})
        if (s != INVALID_SOCKET) closesocket(s);
    WSACleanup();
    DeleteCriticalSection(&guard_);
}

std::set<unsigned short> MisbehavingService::Ports() const { return {kLightServicePort, otherPort_, markerPort_}; }

void MisbehavingService::Script(uint64_t seed) {
    EnterCriticalSection(&guard_);
    // Clearing the queued and held replies keeps the last case's answers out of this one.
    script_ = Random(seed);
    pending_.clear();
    heldBack_.clear();
    LeaveCriticalSection(&guard_);
}

std::vector<ServiceRequest> MisbehavingService::Collect() {
    // Each Collect uses a higher number; the thread stores the last number it saw.
    const LONG mark = ++markersSent_;
    sockaddr_in service = {};
    service.sin_family = AF_INET;
    service.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    service.sin_port = htons(kLightServicePort);
    const std::string text = kMarker + std::to_string(mark);
    sendto(marker_, text.data(), static_cast<int>(text.size()), 0, reinterpret_cast<sockaddr*>(&service),
           sizeof service);
    const ULONGLONG until = GetTickCount64() + kCollectWaitMs;
    while (markersSeen_ < mark && GetTickCount64() < until) Sleep(1);
    EnterCriticalSection(&guard_);
    std::vector<ServiceRequest> got;
    // The swap hands over the requests and leaves requests_ empty for the next Collect.
    got.swap(requests_);
    LeaveCriticalSection(&guard_);
    return got;
}

DWORD WINAPI MisbehavingService::ThreadMain(void* self) {
    static_cast<MisbehavingService*>(self)->Serve();
    return 0;
}

void MisbehavingService::Serve() {
    while (!stop_) {
        ReceiveOnEither(main_, other_, kPollUs, [this](SOCKET socket) { Receive(socket); });
        SendDue();
    }
}

void MisbehavingService::Receive(SOCKET socket) {
    char buffer[2048];
    sockaddr_in from = {};
    int fromLength = sizeof from;
    const int got = recvfrom(socket, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (got < 0) return;
    const std::string bytes(buffer, static_cast<size_t>(got));
    // A marker counts only from the marker port with the marker prefix; the digits after it are
    // stored. Anything else, even marker text from another port, is a request.
    if (ntohs(from.sin_port) == markerPort_ && bytes.compare(0, sizeof kMarker - 1, kMarker) == 0) {
        InterlockedExchange(&markersSeen_, std::stol(bytes.substr(sizeof kMarker - 1)));
        return;
    }
    EnterCriticalSection(&guard_);
    // Every request is recorded before it is answered, including those the script leaves silent.
    requests_.push_back({bytes});
    Answer(socket, from, bytes);
    LeaveCriticalSection(&guard_);
}

// With the guard held.
void MisbehavingService::Answer(SOCKET socket, const sockaddr_in& client, const std::string& request) {
    const ULONGLONG now = GetTickCount64();
    // A held reply goes out now, to its first client, from the socket the new request came on.
    if (!heldBack_.empty()) {
        pending_.push_back({now, socket, heldFor_, heldBack_});
        heldBack_.clear();
    }
    std::string reply = Reply(request, kLightStatusDone);
    ULONGLONG due = now;
    SOCKET from = socket;
    sockaddr_in to = client;
    int copies = 1;
    // The hundred draws split as 40 right, 7 wrong status, 7 wrong length, 4 random bytes, 6
    // copies, 10 delay, 5 silence, 5 other port, 4 port above, 6 held and 6 flood.
    const uint32_t behaviour = script_.Below(100);
    if (behaviour < 40) {
        // a right reply
    } else if (behaviour < 47) {
        static const int32_t kStatuses[] = {0, 2, -1, 0x7FFFFFFF};
        reply = Reply(request, script_.Pick(kStatuses));
    } else if (behaviour < 54) {
        // Cut or padded with 0x01 to 0..47 bytes.
        reply.resize(script_.Below(48), '\x01');
    } else if (behaviour < 58) {
        reply = script_.Bytes(script_.Below(64));
    } else if (behaviour < 64) {
        copies = script_.Between(2, 4);
    } else if (behaviour < 74) {
        // The reply leaves 1..150 ms later, sent by SendDue from the serve loop.
        due = now + static_cast<ULONGLONG>(script_.Between(1, 150));
    } else if (behaviour < 79) {
        return;  // silence
    } else if (behaviour < 84) {
        from = other_;  // from another port: the client learns it and sends there next
    } else if (behaviour < 88) {
        to.sin_port = htons(static_cast<u_short>(ntohs(client.sin_port) + 1));
    } else if (behaviour < 94) {
        heldBack_ = reply;  // answered only when the next request comes
        heldFor_ = client;
        return;
    } else {
        // 10..200 junk datagrams go out at once, then the right reply is queued after them.
        const int junk = script_.Between(10, 200);
        for (int i = 0; i < junk; ++i) {
            const std::string bytes = script_.Bytes(script_.Below(64));
            sendto(socket, bytes.data(), static_cast<int>(bytes.size()), 0, reinterpret_cast<const sockaddr*>(&client),
                   sizeof client);
        }
    }
    for (int i = 0; i < copies; ++i) pending_.push_back({due, from, to, reply});
    // Runs with the guard already held; a critical section may be entered again by the thread that
    // owns it.
    SendDue();
}

void MisbehavingService::SendDue() {
    EnterCriticalSection(&guard_);
    const ULONGLONG now = GetTickCount64();
    for (size_t i = 0; i < pending_.size();) {
        const Send& send = pending_[i];
        if (send.due > now) {
            ++i;
            continue;
        }
        sendto(send.from, send.bytes.data(), static_cast<int>(send.bytes.size()), 0,
               reinterpret_cast<const sockaddr*>(&send.to), sizeof send.to);
        // Erasing without advancing i looks next at the entry that moved into place.
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    LeaveCriticalSection(&guard_);
}

}  // namespace fuzz
