#pragma once
// UDP sockets on 127.0.0.1 for the programs and tests that play the local illumination service.
#include <winsock2.h>
#include <windows.h>

// A UDP socket bound to 127.0.0.1:`port` (0: a port of the system's choice); INVALID_SOCKET
// when the port can't be had.
inline SOCKET LoopbackUdpSocket(unsigned short port) {
    SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET) return s;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

// The port a socket is bound to (0 when it is not).
inline unsigned short LocalPort(SOCKET s) {
    sockaddr_in address = {};
    int length = sizeof(address);
    if (getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
    return ntohs(address.sin_port);
}

// Waits up to `waitUs` microseconds for a datagram on either of two sockets, then calls
// `receive(socket)` for each that has one waiting. False when none came in time.
template <typename Receive>
bool ReceiveOnEither(SOCKET first, SOCKET second, long waitUs, Receive receive) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(first, &readable);
    FD_SET(second, &readable);
    timeval wait = {waitUs / 1000000, waitUs % 1000000};
    if (select(0, &readable, nullptr, nullptr, &wait) <= 0) return false;
    for (SOCKET s : {first, second})
        if (FD_ISSET(s, &readable)) receive(s);
    return true;
}
