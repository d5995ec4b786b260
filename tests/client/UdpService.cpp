/*
 * Runs a scripted UDP service on its own thread: the constructor starts WinSock and the lock,
 * Start binds the fixed port and a second socket on a port the system picks, then starts the
 * thread. The thread waits on both sockets until `stop` is set, and each datagram is recorded
 * under `guard` before it is answered. Stop must come before the sockets and lock go away, and the
 * destructor calls it.
 */
#include "tests/client/UdpService.h"

#include <algorithm>
#include <cstring>

#include "tools/common/LoopbackSocket.h"

UdpService::UdpService(unsigned short servicePort) : port(servicePort) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    InitializeCriticalSection(&guard);
}

UdpService::~UdpService() {
    Stop();
    DeleteCriticalSection(&guard);
    WSACleanup();
}

bool UdpService::Start() {
    // Another program may hold the port for a moment: retry, bounded.
    for (int attempt = 0; attempt < 50 && main == INVALID_SOCKET; ++attempt) {
        main = LoopbackUdpSocket(port);
        if (main == INVALID_SOCKET) Sleep(100);
    }
    if (main == INVALID_SOCKET) return false;
    // Port 0 gets whatever port the system picks, and LocalPort reads it back, so replies sent
    // with `fromOtherPort` come from a port the tests can tell apart.
    other = LoopbackUdpSocket(0);
    if (other == INVALID_SOCKET) return false;
    otherPort = LocalPort(other);
    // Cleared so a Start after Stop serves again.
    stop = 0;
    thread = CreateThread(nullptr, 0, ThreadMain, this, 0, nullptr);
    return thread != nullptr;
}

void UdpService::Stop() {
    if (thread) {
        InterlockedExchange(&stop, 1);
        // The thread checks `stop` only between waits, so the join is bounded at 5 s; the sockets
        // are closed only after it.
        WaitForSingleObject(thread, 5000);
        CloseHandle(thread);
        thread = nullptr;
    }
    if (main != INVALID_SOCKET) closesocket(main);
    if (other != INVALID_SOCKET) closesocket(other);
    main = other = INVALID_SOCKET;
}

void UdpService::Script(const ReplyScript& newScript) {
    EnterCriticalSection(&guard);
    script = newScript;
    LeaveCriticalSection(&guard);
}

void UdpService::ScriptSequence(const std::vector<ReplyScript>& newSequence) {
    EnterCriticalSection(&guard);
    sequence = newSequence;
    LeaveCriticalSection(&guard);
}

std::vector<ReceivedDatagram> UdpService::Received() {
    EnterCriticalSection(&guard);
    std::vector<ReceivedDatagram> copy = received;
    LeaveCriticalSection(&guard);
    return copy;
}

DWORD WINAPI UdpService::ThreadMain(void* self) {
    static_cast<UdpService*>(self)->Serve();
    return 0;
}

void UdpService::Serve() {
    while (!stop) ReceiveOnEither(main, other, 20000, [this](SOCKET s) { Receive(s); });
}

// One datagram from `s`: noted, then answered as the script says.
void UdpService::Receive(SOCKET s) {
    ReceivedDatagram datagram = {};
    sockaddr_in from = {};
    int fromLength = sizeof(from);
    datagram.length = recvfrom(s, reinterpret_cast<char*>(datagram.bytes.data()),
                               static_cast<int>(datagram.bytes.size()), 0,
                               reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (datagram.length < 0) return;
    datagram.arrivedAtPort = s == main ? port : otherPort;
    datagram.sentFromPort = ntohs(from.sin_port);
    EnterCriticalSection(&guard);
    received.push_back(datagram);
    // The index counts requests from 0 across both sockets and picks the sequence entry in Answer.
    const size_t index = received.size() - 1;
    LeaveCriticalSection(&guard);
    Answer(s, from, datagram.bytes.data(), datagram.length, index);
}

void UdpService::Answer(SOCKET from, const sockaddr_in& to, uint8_t* bytes, int length, size_t index) {
    EnterCriticalSection(&guard);
    // Copied under the lock. With a two-entry sequence, requests 0 and 1 get their own entries and
    // request 2 gets `script`.
    const ReplyScript now = index < sequence.size() ? sequence[index] : script;
    LeaveCriticalSection(&guard);
    if (now.silent) return;
    // Sleeps on the serving thread, so datagrams that come meanwhile wait behind this reply.
    if (now.delayMs) Sleep(now.delayMs);
    uint8_t reply[64] = {};
    // The reply echoes the request's first 64 bytes and then overwrites the second word with the
    // status; `now.length` bytes go out, zeros past the request.
    std::memcpy(reply, bytes, static_cast<size_t>(std::min(length, 64)));
    std::memcpy(reply + 4, &now.status, sizeof(now.status));
    SOCKET sender = now.fromOtherPort ? other : from;
    for (int copy = 0; copy < (now.twice ? 2 : 1); ++copy) {
        sendto(sender, reinterpret_cast<char*>(reply), now.length, 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
        InterlockedIncrement(&sent);
    }
}

bool UdpService::WaitForSent(LONG count, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (sent < count) {
        // Unsigned subtraction keeps the timeout right across a tick-count wrap.
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(1);
    }
    return true;
}
