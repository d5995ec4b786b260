// glowmeter-monitor as a user runs it: a process of its own on a loopback port, driven with
// real datagrams; its counts are read from what it prints when it stops by itself.
#include <winsock2.h>
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/monitor/MonitorOptions.h"
#include "support/FineClock.h"
#include "tests/common/TempFolder.h"

namespace {

// A port of this test run's own, so runs elsewhere on the machine do not collide.
// Ports of this test program's own, 16 of them: each monitor the tests start listens on a port
// no monitor before it used, since a port a stopped process held may not be free again at once.
unsigned short TestPort(int offset) { return static_cast<unsigned short>(31000 + (GetCurrentProcessId() % 1500) * 16 + offset); }

// Owns one monitor child process whose stdout and stderr go to a file of its own; Start launches
// it and watches that file, Output reads the file, Wait collects the exit code, and the destructor
// ends a monitor still running and deletes the file, so Output must be read before the object goes
// away.
class MonitorProcess {
public:
    // hProcess stays null when Start never launched a process; a monitor still running is ended
    // with code 99 and given up to 5 s to go before its handles are closed.
    ~MonitorProcess() {
        if (info.hProcess) {
            TerminateProcess(info.hProcess, 99);
            WaitForSingleObject(info.hProcess, 5000);
            CloseHandle(info.hProcess);
            CloseHandle(info.hThread);
        }
        DeleteFileA(outputPath.c_str());
    }

    // Starts the monitor and waits (bounded) until it says it is listening.
    bool Start(const std::string& arguments) {
        // The process id plus a counter shared by every instance gives each Start a fresh file,
        // e.g. monitor-out-4242-3.txt for the third monitor of process 4242.
        outputPath = "monitor-out-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++runs) + ".txt";
        // bInheritHandle is TRUE so the child, created with handle inheritance on, receives this
        // file handle as its stdout and stderr.
        SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
        // Both share flags let Output read the file while the child still holds it open for
        // writing.
        HANDLE out = CreateFileA(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (out == INVALID_HANDLE_VALUE) return false;
        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = out;
        startup.hStdError = out;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        std::string command = "glowmeter-monitor.exe " + arguments;
        // CreateProcessA takes a writable command line, so the string is copied into a
        // null-terminated buffer.
        std::vector<char> line(command.begin(), command.end());
        line.push_back('\0');
        const BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                            &startup, &info);
        // Only the parent's copy is closed here; the child keeps writing through its inherited
        // handle.
        CloseHandle(out);
        if (!started) return false;
        // At most 200 rounds of a 50 ms wait on the process, about 10 s in all; a monitor that
        // exits before printing "listening" fails Start at once.
        for (int i = 0; i < 200; ++i) {
            if (Output().find("listening") != std::string::npos) return true;
            if (WaitForSingleObject(info.hProcess, 50) == WAIT_OBJECT_0) return false;
        }
        return false;
    }

    // The exit code once the monitor stopped by itself, or -1 when it did not in time.
    int Wait(DWORD ms) {
        // The exit code is read only after the process has signalled, so it is never the
        // still-running value.
        if (WaitForSingleObject(info.hProcess, ms) != WAIT_OBJECT_0) return -1;
        DWORD code = 0;
        GetExitCodeProcess(info.hProcess, &code);
        return static_cast<int>(code);
    }

    // Reads the whole file again on each call, so it shows everything printed so far.
    std::string Output() const { return TempFolder::ReadBytes(outputPath); }

private:
    PROCESS_INFORMATION info = {};
    std::string outputPath;
    // Shared by all instances and only ever incremented, so no two monitors of one test program
    // share an output file.
    static inline int runs = 0;
};

// A loopback UDP socket of the test, talking to the monitor.
class Peer {
public:
    // Each Peer starts and cleans up Winsock itself; the socket is never bound explicitly, so it
    // gets its local port from the first sendto.
    explicit Peer(unsigned short servicePort) {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        // 1 MiB of receive buffer leaves room for answers that arrive before Receive is called.
        const int bufferBytes = 1 << 20;
        setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&bufferBytes), sizeof(bufferBytes));
        service.sin_family = AF_INET;
        service.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        service.sin_port = htons(servicePort);
    }
    ~Peer() {
        closesocket(s);
        WSACleanup();
    }

    // The sendto result is ignored; a length of 0 sends an empty datagram.
    void Send(const void* bytes, int length) {
        sendto(s, static_cast<const char*>(bytes), length, 0, reinterpret_cast<const sockaddr*>(&service),
               sizeof(service));
    }
    // A request is six int32 values, 24 bytes: 3, then 0 in the slot where answers carry the
    // status, then display, gpu, attribute and level.
    void SendRequest(int32_t display, int32_t gpu, int32_t attribute, int32_t level) {
        const int32_t request[6] = {3, 0, display, gpu, attribute, level};
        Send(request, sizeof(request));
    }

    // Waits (bounded) for one datagram; its length, or -1 when none came.
    int Receive(int32_t (&reply)[6], DWORD waitMs, unsigned short* fromPort = nullptr) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(s, &readable);
        // Milliseconds become seconds and microseconds, e.g. 2000 gives {2, 0} and 300 gives {0,
        // 300000}.
        timeval wait = {static_cast<long>(waitMs / 1000), static_cast<long>(waitMs % 1000) * 1000};
        // A timeout (0) or an error (negative) both count as no datagram.
        if (select(0, &readable, nullptr, nullptr, &wait) <= 0) return -1;
        sockaddr_in from = {};
        int fromLength = sizeof(from);
        // sizeof(reply) is 24 because reply is a reference to the array, so the buffer is exactly
        // one answer long.
        const int length = recvfrom(s, reinterpret_cast<char*>(reply), sizeof(reply), 0,
                                    reinterpret_cast<sockaddr*>(&from), &fromLength);
        // from is zeroed first, so a failed receive reports port 0.
        if (fromPort) *fromPort = ntohs(from.sin_port);
        return length;
    }

private:
    SOCKET s;
    sockaddr_in service = {};
};

// Each bad line must both fail and fill in an error: an unknown flag, a flag with no value, a drop
// rate of 0, a port above 65535, a non-numeric delay and a negative count.
TEST(MonitorOptions, RejectsBadCommandLinesAndReadsGoodOnes) {
    const std::vector<std::vector<const char*>> bad = {
        {"--bogus"}, {"--status"}, {"--drop", "0"}, {"--port", "70000"}, {"--delay", "ten"}, {"--count", "-5"},
    };
    for (const auto& arguments : bad) {
        std::vector<const char*> argv = {"glowmeter-monitor"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        MonitorOptions options;
        std::string error;
        EXPECT_FALSE(ParseMonitorOptions(static_cast<int>(argv.size()), argv.data(), options, error)) << arguments[0];
        EXPECT_FALSE(error.empty());
    }
    const char* argv[] = {"glowmeter-monitor", "--status", "-3", "--reply-port", "40000", "--drop", "4",
                          "--csv", "lights.csv", "--view", "--seconds", "9"};
    MonitorOptions options;
    std::string error;
    ASSERT_TRUE(ParseMonitorOptions(12, argv, options, error)) << error;
    // --port is absent from the good line, so 30000 is its default.
    EXPECT_EQ(options.port, 30000);
    EXPECT_EQ(options.status, -3);
    EXPECT_EQ(options.replyPort, 40000);
    EXPECT_EQ(options.dropEvery, 4u);
    EXPECT_EQ(options.csv, "lights.csv");
    EXPECT_TRUE(options.view);
    EXPECT_EQ(options.seconds, 9u);
}

// Every case gets a fresh monitor on its own port that stops after four requests; each answer must
// echo its request with the case's status, come from the expected port, and take the expected
// delay.
TEST(Monitor, AnswersAsItsOptionsSay) {
    // Offset 15 lies clear of the offsets 0 to 4 used by the cases below and 10 to 12 used by the
    // other tests.
    const unsigned short replyPort = TestPort(15);
    struct Case {
        std::string options;
        int32_t status;             // status in every answer
        unsigned short answersFrom; // port the answers come from (0: the port it listens on)
        double atLeastMs;           // an answer takes at least this long
        const char* counts;         // what the monitor prints when it stops
    };
    // With --drop 2 the second and fourth requests (i = 1 and 3) go unanswered, which gives
    // answered=2 dropped=2.
    const Case cases[] = {
        {"", 1, 0, 0, "requests=4 answered=4 dropped=0 malformed=0"},
        {"--status 0", 0, 0, 0, "requests=4 answered=4 dropped=0 malformed=0"},
        {"--reply-port " + std::to_string(replyPort), 1, replyPort, 0, "requests=4 answered=4"},
        {"--delay 150", 1, 0, 140, "requests=4 answered=4"},
        {"--drop 2", 1, 0, 0, "requests=4 answered=2 dropped=2 malformed=0"},
    };
    int nextPort = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const unsigned short port = TestPort(nextPort++);
        MonitorProcess monitor;
        ASSERT_TRUE(monitor.Start("--port " + std::to_string(port) + " --count 4 --seconds 30 " + c.options));
        Peer peer(port);
        const bool dropping = c.options.find("--drop") != std::string::npos;
        for (int32_t i = 0; i < 4; ++i) {
            const double start = FineClockMs();
            peer.SendRequest(i, 1, 1, 25 * i);
            int32_t reply[6] = {};
            unsigned short from = 0;
            // An answer that should not come is awaited only 300 ms, which keeps the test short.
            const int length = peer.Receive(reply, dropping && i % 2 == 1 ? 300 : 2000, &from);
            if (dropping && i % 2 == 1) {
                EXPECT_EQ(length, -1) << "request " << i << " should go unanswered";
                continue;
            }
            ASSERT_EQ(length, 24) << "request " << i;
            // The check uses 140 ms against --delay 150 to leave room for clock granularity.
            EXPECT_GE(FineClockMs() - start, c.atLeastMs);
            const int32_t expected[6] = {3, c.status, i, 1, 1, 25 * i};
            EXPECT_EQ(std::memcmp(reply, expected, sizeof(expected)), 0);
            EXPECT_EQ(from, c.answersFrom ? c.answersFrom : port);
        }
        // The monitor must exit by itself with code 0 within 10 s once its count of four is
        // reached.
        ASSERT_EQ(monitor.Wait(10000), 0);
        EXPECT_NE(monitor.Output().find(c.counts), std::string::npos) << monitor.Output();
    }
}

TEST(Monitor, CountsAndIgnoresMalformedDatagrams) {
    const unsigned short port = TestPort(10);
    MonitorProcess monitor;
    ASSERT_TRUE(monitor.Start("--port " + std::to_string(port) + " --count 1 --seconds 30"));
    Peer peer(port);

    const int32_t wrongCommand[6] = {4, 0, 0, 0, 0, 50};
    const int32_t levelTooHigh[6] = {3, 0, 0, 0, 0, 101};
    // Each of the six junk datagrams must be counted once, giving malformed=6 below.
    const int32_t badAttribute[6] = {3, 0, 0, 0, 3, 50};  // 0 logo, 1 SLI bridge, 2 zones: no 3
    // Ten bytes is shorter than a 24-byte request, longOne is longer, and the zero-length send of
    // longOne is malformed too.
    const uint8_t shortOne[10] = {3};
    uint8_t longOne[32] = {3};
    const struct { const void* bytes; int length; } junk[] = {
        {wrongCommand, 24}, {levelTooHigh, 24}, {badAttribute, 24}, {shortOne, 10}, {longOne, 32}, {longOne, 0},
    };
    for (const auto& datagram : junk) peer.Send(datagram.bytes, datagram.length);
    int32_t reply[6];
    // No answer within 300 ms to any of the six.
    EXPECT_EQ(peer.Receive(reply, 300), -1) << "malformed datagrams get no answer";

    // Level 100 is accepted where 101 was not; this request alone reaches --count 1, so the
    // monitor stops after it.
    peer.SendRequest(0, 0, 0, 100);
    EXPECT_EQ(peer.Receive(reply, 2000), 24);
    ASSERT_EQ(monitor.Wait(10000), 0);
    EXPECT_NE(monitor.Output().find("requests=1 answered=1 dropped=0 malformed=6"), std::string::npos)
        << monitor.Output();
}

// The requests are windowed: at most 16 are in flight, a new one goes out as each answer
// comes back, so the loopback buffers never overflow and every answer must arrive.
TEST(Monitor, AnswersEveryRequestOfABurstOfTenThousand) {
    constexpr int kRequests = 10000;
    constexpr int kWindow = 16;
    const unsigned short port = TestPort(11);
    MonitorProcess monitor;
    ASSERT_TRUE(monitor.Start("--port " + std::to_string(port) + " --count 10000 --seconds 300"));
    Peer peer(port);

    // One flag per request id, so a duplicate or out-of-range answer fails at once.
    std::vector<char> answered(kRequests, 0);
    int sent = 0;
    int received = 0;
    // Attribute alternates 0 and 1, and level cycles 0 to 100.
    for (; sent < kWindow; ++sent) peer.SendRequest(sent, 0, sent % 2, sent % 101);
    while (received < kRequests) {
        int32_t reply[6];
        const int length = peer.Receive(reply, 2000);
        ASSERT_EQ(length, 24) << "an answer was lost after " << received;
        // The display field carries the request index, so answers are matched by id and may arrive
        // in any order.
        const int32_t id = reply[2];
        ASSERT_TRUE(id >= 0 && id < kRequests && !answered[id]) << "unexpected answer " << id;
        answered[id] = 1;
        EXPECT_EQ(reply[1], 1);
        ++received;
        // Each answer releases one new request until all 10000 are sent; the last 16 answers are
        // then drained with nothing more sent.
        if (sent < kRequests) {
            peer.SendRequest(sent, 0, sent % 2, sent % 101);
            ++sent;
        }
    }
    ASSERT_EQ(monitor.Wait(10000), 0);
    EXPECT_NE(monitor.Output().find("requests=10000 answered=10000 dropped=0 malformed=0"), std::string::npos)
        << monitor.Output();
}

TEST(Monitor, WritesEveryChangeToTheCsvFile) {
    const unsigned short port = TestPort(12);
    // A name carrying the process id, deleted before and after, so no earlier file is mistaken for
    // this run's.
    const std::string csv = "monitor-lights-" + std::to_string(GetCurrentProcessId()) + ".csv";
    DeleteFileA(csv.c_str());
    {
        // The scope ends the monitor object, deleting its output file, before the CSV is read.
        MonitorProcess monitor;
        ASSERT_TRUE(monitor.Start("--port " + std::to_string(port) + " --count 2 --seconds 30 --csv " + csv));
        Peer peer(port);
        int32_t reply[6];
        peer.SendRequest(0, 1, 0, 80);
        ASSERT_EQ(peer.Receive(reply, 2000), 24);
        peer.SendRequest(2, 0, 1, 20);
        ASSERT_EQ(peer.Receive(reply, 2000), 24);
        ASSERT_EQ(monitor.Wait(10000), 0);
    }
    const std::string lines = TempFolder::ReadBytes(csv);
    DeleteFileA(csv.c_str());
    // The header must sit at offset 0, before any data line.
    EXPECT_EQ(lines.find("time_ms,display,gpu,attribute,level\n"), 0u) << lines;
    // A data line is a time followed by display, gpu, attribute and level, so request (0, 1, 0,
    // 80) ends in ",0,1,0,80".
    EXPECT_NE(lines.find(",0,1,0,80\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find(",2,0,1,20\n"), std::string::npos) << lines;
}

}  // namespace
