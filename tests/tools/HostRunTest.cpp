// glowmeter-host as a user runs it: a child process in a folder of its own holding the host,
// the plug-in and its settings file, with the simulated driver in the system folder, whose
// light changes come back through the CSV file of the light view.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GlowmeterVersion.h"
#include "dialog/Resource.h"
#include "tests/client/UdpService.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/ProgramFiles.h"
#include "tests/common/TempFolder.h"
#include "tests/common/UnicodeFolder.h"
#include "tests/tools/WavBytes.h"
#include "tools/common/PlayerWindow.h"
#include "tools/common/Utf8Text.h"

using namespace wavbytes;

namespace {

const char* const kDriverName = sizeof(void*) == 8 ? "nvapi64.dll" : "nvapi.dll";
const char kHostName[] = "glowmeter-host.exe";
// A library that only records that it was loaded (tests/common/PlantedLibrary.cpp).
const char kPlantedName[] = "planted_library.dll";
constexpr UINT kPause = haloseq::kPauseMessage;
constexpr UINT kResume = haloseq::kResumeMessage;

// Slot 0: Left on the logo light, slot 1: Right on the SLI light, of the simulated driver's
// one GPU. No player coordination, decay 4.
const char kTwoLights[] =
    "[GLOBAL]\r\nDecay=4\r\n[HALOSEQ]\r\nEnable=0\r\n"
    "[DEVICE0]\r\nEnable=1\r\nDisplay=0\r\nGPU=0\r\nAttribute=0\r\nChannel=1\r\n"
    "[DEVICE1]\r\nEnable=1\r\nDisplay=0\r\nGPU=0\r\nAttribute=1\r\nChannel=2\r\n";

// A square wave: `high` for the first half of every 40 frames, -high and below for the other
// half, one step deeper each period over 29 periods. So two frames of the host are alike only
// when they start a multiple of 1160 samples apart (145 ms at 8000 Hz), as with music. A
// shorter cycle of a round length (40 ms) let a host whose sleeps end on a coarse timer tick
// hand the same rows every frame; rows that stay the same for half a second are a host whose
// music has stopped.
std::function<int(size_t, unsigned)> Square(int leftHigh, int rightHigh) {
    return [=](size_t frame, unsigned channel) {
        const int high = channel == 0 ? leftHigh : rightHigh;
        return frame % 40 < 20 ? high : -high - static_cast<int>(frame / 40 % 29);
    };
}

// One row of the light view's CSV file: a level that reached a light.
struct LightRow {
    unsigned display, gpu;
    int attribute;
    unsigned level;
    long long timeMs;  // since the first change
};

// The CSV file as read: its rows in order, whether its header was there, and how many lines
// were neither.
struct LightRows {
    std::vector<LightRow> rows;
    bool header = false;
    int otherLines = 0;
};

// The levels that reached each light, in order.
struct Lights {
    std::vector<unsigned> logo;  // display 0, GPU 0, attribute 0
    std::vector<unsigned> sli;   // display 0, GPU 0, attribute 1
    int otherRows = 0;
    bool header = false;
};

std::vector<unsigned> Repeat(std::vector<unsigned> pattern, int times) {
    std::vector<unsigned> all;
    for (int i = 0; i < times; ++i) all.insert(all.end(), pattern.begin(), pattern.end());
    return all;
}

// Half a second played in real time, a frame every 50 ms as Winamp paces them, each setting the
// light to `pattern`: ten frames, or fewer (four at least) when the machine is so busy that
// sleeps run long.
::testing::AssertionResult HalfASecondOf(const std::vector<unsigned>& levels, const std::vector<unsigned>& pattern) {
    const int times = static_cast<int>(levels.size() / pattern.size());
    if (levels == Repeat(pattern, times) && times >= 4 && times <= 10) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(levels) << " is not 4 to 10 times "
                                         << ::testing::PrintToString(pattern);
}

class HostRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.Ok());
        const std::string build = ProgramFolder();
        for (const char* name : {kHostName, "vis_glowmeter.dll", kPlantedName}) {
            ASSERT_TRUE(CopyFileA((build + name).c_str(), File(name).c_str(), FALSE)) << name;
        }
        // Each run starts from the simulated driver's default machine and a fresh CSV file.
        SetEnvironmentVariableA("GLOWMETER_NVSIM", nullptr);
        SetEnvironmentVariableA("GLOWMETER_VIEW", nullptr);
        SetEnvironmentVariableA("GLOWMETER_CSV", File("lights.csv").c_str());
        ASSERT_TRUE(Write("vis_glowmeter.ini", kTwoLights));
    }
    void TearDown() override {
        SetEnvironmentVariableA("GLOWMETER_CSV", nullptr);
        SetEnvironmentVariableA("GLOWMETER_VIEW", nullptr);
    }

    std::string File(const std::string& name) const { return folder_.File(name); }
    std::string ReadText(const std::string& name) const { return TempFolder::ReadBytes(File(name)); }
    bool Write(const std::string& name, const std::string& text) const {
        return TempFolder::WriteBytes(File(name), text);
    }
    std::string Track(const std::string& name, const Bytes& bytes) const {
        EXPECT_TRUE(TempFolder::WriteBytes(File(name), std::string(bytes.begin(), bytes.end())));
        return name;
    }

    ChildResult Host(const std::string& args, unsigned long timeoutMs = 60000,
                     const std::function<void(unsigned long)>& whileRunning = nullptr) const {
        return RunChild("\"" + File(kHostName) + "\" " + args, folder_.Path(), timeoutMs, whileRunning);
    }

    LightRows ReadRows() const {
        LightRows csv;
        std::istringstream text(TempFolder::ReadBytes(File("lights.csv")));
        std::string line;
        while (std::getline(text, line)) {
            if (line == "time_ms,display,gpu,attribute,level") {
                csv.header = true;
                continue;
            }
            LightRow row;
            if (std::sscanf(line.c_str(), "%lld,%u,%u,%d,%u", &row.timeMs, &row.display, &row.gpu, &row.attribute,
                            &row.level) == 5)
                csv.rows.push_back(row);
            else
                ++csv.otherLines;
        }
        return csv;
    }

    // The two lights of display 0, GPU 0; every other row counts as other.
    Lights ReadLights() const {
        const LightRows csv = ReadRows();
        Lights lights;
        lights.header = csv.header;
        lights.otherRows = csv.otherLines;
        for (const LightRow& row : csv.rows) {
            if (row.display != 0 || row.gpu != 0 || row.attribute < 0 || row.attribute > 1)
                ++lights.otherRows;
            else
                (row.attribute == 0 ? lights.logo : lights.sli).push_back(row.level);
        }
        return lights;
    }

    TempFolder folder_;
};

TEST_F(HostRun, EveryFormatDrivesTheExpectedLevels) {
    // Left peak 99 (plus bits below the top byte, which must not round it up to 100), right
    // peak 25: Left gives 70 then 70/4 = 17, Right 25 then 6. Half a second is 10 frames.
    // Played in Winamp's pace (played fast, the plug-in would keep to its own, and set the
    // lights once).
    struct Row { unsigned channels, rate, bits; };
    const Row rows[] = {{1, 8000, 8}, {2, 11025, 8}, {1, 44100, 16}, {2, 22050, 16}, {1, 48000, 24}, {2, 7350, 24}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.channels << " ch, " << r.rate << " Hz, " << r.bits << " bit");
        DeleteFileA(File("lights.csv").c_str());
        const std::string track =
            Track("square.wav", wavbytes::Track(r.channels, r.rate, r.bits, r.rate / 2, Square(99, 25), 0xCCCC));
        const ChildResult run = Host(track);
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.exitCode, 0u) << run.err;
        const Lights lights = ReadLights();
        EXPECT_TRUE(lights.header);
        EXPECT_EQ(lights.otherRows, 0);
        EXPECT_TRUE(HalfASecondOf(lights.logo, {70, 17}));
        // Mono feeds the right channel too.
        const std::vector<unsigned> right = r.channels == 1 ? std::vector<unsigned>{70, 17}
                                                            : std::vector<unsigned>{25, 6};
        EXPECT_TRUE(HalfASecondOf(lights.sli, right));
    }
}

// Libraries named as the driver and as WinSock beside the host and the plug-in, which is
// also the current folder, are never loaded: the lights are the system-folder driver's, and
// with Debug=1 the requests reach the service through the system's WinSock.
TEST_F(HostRun, LibrariesBesideTheHostAreNeverLoaded) {
    for (const char* name : {kDriverName, "WSOCK32.DLL"}) {
        ASSERT_TRUE(CopyFileA(File(kPlantedName).c_str(), File(name).c_str(), FALSE)) << name;
    }
    const std::string track = Track("square.wav", wavbytes::Track(2, 8000, 16, 4000, Square(99, 25)));
    const ChildResult run = Host(track);
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_TRUE(HalfASecondOf(ReadLights().logo, {70, 17}));

    UdpService service;
    ASSERT_TRUE(service.Start());
    std::string debugOn = kTwoLights;
    debugOn.replace(debugOn.find("Decay=4"), 7, "Decay=4\r\nDebug=1");
    ASSERT_TRUE(Write("vis_glowmeter.ini", debugOn));
    const ChildResult debug = Host("--frames 2 " + track);
    EXPECT_EQ(debug.exitCode, 0u) << debug.err;
    EXPECT_EQ(service.Received().size(), 8u) << "two frames, two lights, two requests each";

    for (const char* name : {kDriverName, "WSOCK32.DLL"}) {
        EXPECT_FALSE(TempFolder::Exists(File(std::string(name) + ".loaded"))) << name << " was loaded";
    }
}

TEST_F(HostRun, RowsAreTakenAtThePlayingPosition) {
    // One second at 8000 Hz, silent for the first half. A frame at position p reads the 72 ms
    // from p on: the frames up to 428 ms see only silence (nine, at 0 to 400 ms, when every
    // frame comes 50 ms after the one before), the frames after reach the sound.
    const std::string track = Track("half.wav", wavbytes::Track(1, 8000, 16, 8000, [](size_t f, unsigned) {
        return f < 4000 ? 0 : (f % 40 < 20 ? 99 : -99);
    }));
    const ChildResult run = Host(track);
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    const std::vector<unsigned> logo = ReadLights().logo;
    size_t silent = 0;
    while (silent < logo.size() && logo[silent] == 0) ++silent;
    EXPECT_TRUE(silent >= 8 && silent <= 18 && silent % 2 == 0) << ::testing::PrintToString(logo);
    const std::vector<unsigned> loud(logo.begin() + static_cast<std::ptrdiff_t>(silent), logo.end());
    const int frames = static_cast<int>(loud.size() / 2);
    EXPECT_EQ(loud, Repeat({70, 17}, frames));
    EXPECT_GE(frames, 4);   // the half second of sound and the frame that reaches into it
    EXPECT_LE(frames, 12);
}

TEST_F(HostRun, RealTimeRunTakesTheTrackLengthAndStopsAtFrameLimit) {
    const std::string track = Track("short.wav", wavbytes::Track(2, 8000, 16, 2400, Square(99, 25)));  // 0.3 s
    const ChildResult run = Host(track);
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    // Paced as Winamp paces: a frame, then the module's 50 ms, to the end of the track; six
    // frames, or five when the machine is so busy that a sleep runs long.
    EXPECT_GE(run.elapsedMs, 280u);
    const size_t levels = ReadLights().logo.size();
    EXPECT_TRUE(levels == 12u || levels == 10u) << levels;
    EXPECT_NE(run.err.find(std::to_string(levels / 2) + " frames"), std::string::npos) << run.err;

    DeleteFileA(File("lights.csv").c_str());
    const ChildResult limited = Host("--frames 4 " + track);
    EXPECT_EQ(limited.exitCode, 0u) << limited.err;
    EXPECT_EQ(ReadLights().logo.size(), 8u);
}

// With --csv the file holds the music's loudness, frame by frame, beside the lights' levels,
// on one clock: with a delay of 300 ms the light follows the music's loud half 300 ms late.
TEST_F(HostRun, CsvFileHoldsTheMusicBesideTheLightsOnOneClock) {
    std::string settings = kTwoLights;
    settings.replace(settings.find("Decay=4"), 7, "Decay=4\r\nDelay=300");
    ASSERT_TRUE(Write("vis_glowmeter.ini", settings));
    // One second, silent for its first half, then peaks of 99 (78 % of full scale).
    const std::string track = Track("half.wav", wavbytes::Track(1, 8000, 16, 8000, [](size_t f, unsigned) {
        return f < 4000 ? 0 : Square(99, 99)(f, 0);
    }));
    const ChildResult run = Host("--csv music.csv " + track);
    ASSERT_EQ(run.exitCode, 0u) << run.err;

    std::istringstream text(TempFolder::ReadBytes(File("music.csv")));
    std::string line;
    ASSERT_TRUE(std::getline(text, line));
    EXPECT_EQ(line, "time_ms,display,gpu,attribute,level");
    long long firstMusic = -1, loudAt = -1, litAt = -1;
    int musicRows = 0;
    while (std::getline(text, line)) {
        long long at = 0;
        int left = 0, right = 0;
        LightRow light = {};
        if (std::sscanf(line.c_str(), "%lld,music,%d,%d", &at, &left, &right) == 3) {
            ++musicRows;
            if (firstMusic < 0) firstMusic = at;
            EXPECT_EQ(left, right) << "a mono track feeds both rows";
            if (loudAt < 0 && left == 78) loudAt = at;
        } else if (std::sscanf(line.c_str(), "%lld,%u,%u,%d,%u", &light.timeMs, &light.display, &light.gpu,
                               &light.attribute, &light.level) == 5) {
            if (litAt < 0 && light.attribute == 0 && light.level == 70) litAt = light.timeMs;
        } else {
            ADD_FAILURE() << "a line of neither kind: " << line;
        }
    }
    EXPECT_GE(musicRows, 15) << "a row for every frame of the track";
    EXPECT_GE(firstMusic, 0);
    EXPECT_LT(firstMusic, 200) << "the music's first frame at the start of the file's time";
    EXPECT_GE(loudAt, 400);
    EXPECT_LE(loudAt, 650);
    EXPECT_GE(litAt - loudAt, 250) << "the light 300 ms after the music";
    EXPECT_LE(litAt - loudAt, 450) << "the light 300 ms after the music (a frame or two late on a busy machine)";
}

// Players other than Winamp keep rendering the last rows once the music stops (here for 9 s
// after a one-second track). The lights stay as the music left them for half a second, then
// go dark once, and the driver is set no more; HALOSEQ, paused when the module started,
// resumes about its wait (5 s) after the last new rows, while the module still runs. The
// figures go to the test's output.
TEST_F(HostRun, LastRowsRenderedOnAfterTheTrackDarkenTheLightsAndLetHaloseqResume) {
    std::string settings = kTwoLights;
    settings.replace(settings.find("Enable=0"), 8, "Enable=1\r\nWait=5");
    ASSERT_TRUE(Write("vis_glowmeter.ini", settings));
    haloseq::PlayerWindow player;
    ASSERT_TRUE(player.IsUp());
    const std::string track = Track("second.wav", wavbytes::Track(2, 8000, 16, 8000, Square(99, 25)));

    // When this process first saw the lights dark, by the CSV file.
    DWORD darkSeenAt = 0;
    const auto watchLights = [&](unsigned long) {
        if (darkSeenAt) return;
        const std::vector<LightRow> rows = ReadRows().rows;
        if (!rows.empty() && rows.back().level == 0) darkSeenAt = GetTickCount();
    };
    const ChildResult run = Host("--keep-rendering 9 " + track, 60000, watchLights);
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_NE(run.err.find("then its last rows for 0:09.0"), std::string::npos) << run.err;

    // The music's pairs of sets, then one dark pair on each light, and nothing after it.
    const std::vector<LightRow> rows = ReadRows().rows;
    size_t firstDark = 0;
    while (firstDark < rows.size() && rows[firstDark].level != 0) ++firstDark;
    ASSERT_GE(firstDark, 40u) << "the music's frames";
    const Lights lights = ReadLights();
    ASSERT_GE(lights.logo.size(), 2u);
    ASSERT_GE(lights.sli.size(), 2u);
    const std::vector<unsigned> logoMusic(lights.logo.begin(), lights.logo.end() - 2);
    EXPECT_EQ(logoMusic, Repeat({70, 17}, static_cast<int>(logoMusic.size() / 2)));
    EXPECT_EQ(std::vector<unsigned>(lights.logo.end() - 2, lights.logo.end()), std::vector<unsigned>({0, 0}));
    EXPECT_EQ(std::vector<unsigned>(lights.sli.end() - 2, lights.sli.end()), std::vector<unsigned>({0, 0}));
    const size_t setsAfterDark = rows.size() - firstDark - 4;
    EXPECT_EQ(setsAfterDark, 0u) << "sets after the lights went dark";
    // The file's times count from the first frame's first set, the track's position from that
    // frame: the last frame before the track's end (1 s) was the last with new rows.
    constexpr long long kTrackMs = 1000;
    size_t lastNew = firstDark - 1;
    while (lastNew > 0 && rows[lastNew].timeMs >= kTrackMs) --lastNew;
    const long long toDarkMs = rows[firstDark].timeMs - rows[lastNew].timeMs;
    EXPECT_GE(toDarkMs, 500);
    EXPECT_LE(rows[firstDark].timeMs - kTrackMs, 1000) << "the lights went dark too late";

    // Pause at the start, resume by the player timer, resume at Quit.
    EXPECT_TRUE(player.Sync());
    const std::vector<haloseq::PlayerWindow::Message> got = player.Messages();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].message, haloseq::kPauseMessage);
    EXPECT_EQ(got[1].message, haloseq::kResumeMessage);
    EXPECT_EQ(got[2].message, haloseq::kResumeMessage);
    ASSERT_NE(darkSeenAt, 0u);
    const long long resumeAfterNewRowsMs = static_cast<long long>(got[1].arrivedAt - darkSeenAt) + toDarkMs;
    // The wait from the last stamp, which the first half second of repeats still made, and up to
    // a tick of the one-second timer (the file is watched every 50 ms or so).
    EXPECT_GE(resumeAfterNewRowsMs, 5000 - 100);
    EXPECT_LE(resumeAfterNewRowsMs, 5000 + 500 + 1000 + 1000);
    const long beforeQuitMs = static_cast<long>(got[2].arrivedAt - got[1].arrivedAt);
    EXPECT_GE(beforeQuitMs, 1000) << "HALOSEQ resumed only as the module stopped";
    std::printf("lights dark %lld ms after the track's end and %lld ms after the last new rows, %zu driver sets "
                "after that; HALOSEQ resumed about %lld ms after the last new rows, %ld ms before the module stopped\n",
                rows[firstDark].timeMs - kTrackMs, toDarkMs, setsAfterDark, resumeAfterNewRowsMs, beforeQuitMs);
}

TEST_F(HostRun, LightViewPrintsPlainLinesWhenNotATerminal) {
    SetEnvironmentVariableA("GLOWMETER_VIEW", "1");
    const std::string track = Track("square.wav", wavbytes::Track(2, 8000, 16, 4000, Square(99, 25)));
    const ChildResult run = Host("--fast " + track);
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_NE(run.out.find("D0 G0 Logo  [##############......]  70%"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("D0 G0 SLI   [#####...............]  25%"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("\x1b["), std::string::npos) << "no cursor movement into a pipe";
    // A fast run of ten frames is far quicker than the interval between two lines of a light,
    // so each light shows its first level and, at the end, the level it settled on.
    EXPECT_LE(std::count(run.out.begin(), run.out.end(), '\n'), 4) << run.out;
    EXPECT_NE(run.out.find("D0 G0 Logo  [###.................]  17%"), std::string::npos) << run.out;
}

// What scripts/demo --zones does, cut short: a machine of boards with illumination zones
// only, and a zone light ("Light Zones", Attribute 2) on each channel. Every frame sets each
// GPU's zones once, to the level / 4 (the level a board that took a logo light's two sets
// would show); the end of the run gives them back.
TEST_F(HostRun, ZoneLightsFollowTheMusicOnABoardWithZonesOnly) {
    ASSERT_TRUE(Write("vis_glowmeter.ini",
                      "[GLOBAL]\r\nDecay=4\r\n[HALOSEQ]\r\nEnable=0\r\n"
                      "[DEVICE0]\r\nEnable=1\r\nDisplay=0\r\nGPU=0\r\nAttribute=2\r\nChannel=1\r\n"
                      "[DEVICE1]\r\nEnable=1\r\nDisplay=0\r\nGPU=1\r\nAttribute=2\r\nChannel=2\r\n"));
    SetEnvironmentVariableA("GLOWMETER_NVSIM", GLOWMETER_SOURCE_DIR "/tools/nvapi_sim/scenarios/zones-board.ini");
    const std::string track = Track("square.wav", wavbytes::Track(2, 8000, 16, 4000, Square(99, 25)));  // 10 frames
    const ChildResult run = Host(track);
    SetEnvironmentVariableA("GLOWMETER_NVSIM", nullptr);
    EXPECT_EQ(run.exitCode, 0u) << run.err;

    std::vector<unsigned> zones[2];
    for (const LightRow& row : ReadRows().rows) {
        EXPECT_EQ(row.attribute, 2) << "display " << row.display << " GPU " << row.gpu;
        if (row.display == 0 && row.gpu < 2) zones[row.gpu].push_back(row.level);
    }
    // The frames, then the user's own lighting as the board had it (its first zone at 100 %).
    for (std::vector<unsigned>& levels : zones) {
        ASSERT_FALSE(levels.empty());
        EXPECT_EQ(levels.back(), 100u);
        levels.pop_back();
    }
    EXPECT_TRUE(HalfASecondOf(zones[0], {17}));
    EXPECT_TRUE(HalfASecondOf(zones[1], {6}));
}

// What scripts/demo does, cut short: the sample settings beside the plug-in and the demo
// track through the host.
TEST_F(HostRun, DemoTrackPlaysInAShortRun) {
    const std::string demo = ProgramFolder() + "glowmeter-demo.wav";
    ASSERT_NE(GetFileAttributesA(demo.c_str()), INVALID_FILE_ATTRIBUTES) << "the build synthesizes " << demo;
    ASSERT_TRUE(CopyFileA(GLOWMETER_SOURCE_DIR "/dist/vis_glowmeter.ini", File("vis_glowmeter.ini").c_str(), FALSE));
    const ChildResult run = Host("--module 1 --frames 80 \"" + demo + "\"");
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_NE(run.err.find("80 frames"), std::string::npos) << run.err;
    const Lights lights = ReadLights();
    ASSERT_EQ(lights.logo.size(), 160u);
    ASSERT_EQ(lights.sli.size(), 160u);
    // The music moves the lights: many different levels, and the two channels differ.
    EXPECT_GE(std::set<unsigned>(lights.logo.begin(), lights.logo.end()).size(), 10u);
    EXPECT_NE(lights.logo, lights.sli);
}

TEST_F(HostRun, ListsTheModules) {
    const ChildResult run = Host("--list");
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    for (const char* text : {"Glowmeter v" GLOWMETER_VERSION_TEXT, "0  Normal response", "every 50 ms", "1  High response",
                             "every 25 ms", "2  Low response", "every 200 ms"}) {
        EXPECT_NE(run.out.find(text), std::string::npos) << text << " in " << run.out;
    }
}

// Winamp may sit in any folder and play any file: the host, the plug-in and its settings in a
// folder named in Cyrillic and CJK letters, playing a track named so too. The plug-in finds
// its settings there (the lights follow them), and the messages give the names in UTF-8.
TEST_F(HostRun, AFolderAndTrackNamedOutsideTheAnsiCodePageWork) {
    const std::string folder = File(Utf8FromWide(kUnicodeFolderName));
    const std::string track = u8"\u041f\u0435\u0441\u043d\u044f \u6b4c.wav";
    ASSERT_TRUE(CreateDirectoryW(WideFromUtf8(folder).c_str(), nullptr));
    for (const char* name : {kHostName, "vis_glowmeter.dll", "vis_glowmeter.ini"}) {
        ASSERT_TRUE(CopyFileW(WideFromUtf8(File(name)).c_str(), WideFromUtf8(folder + "\\" + name).c_str(), FALSE))
            << name;
    }
    const Bytes wav = wavbytes::Track(2, 8000, 16, 4000, Square(99, 25));
    HANDLE file = CreateFileW(WideFromUtf8(folder + "\\" + track).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, wav.data(), static_cast<DWORD>(wav.size()), &written, nullptr);
    CloseHandle(file);

    const std::string host = "\"" + folder + "\\" + kHostName + "\" ";
    const ChildResult run = RunChild(host + "\"" + track + "\"", folder, 60000);
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_NE(run.err.find(track + " (8000 Hz 16-bit stereo)"), std::string::npos) << run.err;
    EXPECT_TRUE(HalfASecondOf(ReadLights().logo, {70, 17}));

    ASSERT_TRUE(DeleteFileW(WideFromUtf8(folder + "\\vis_glowmeter.ini").c_str()));
    const ChildResult dark = RunChild(host + "--fast --frames 1 \"" + track + "\"", folder, 60000);
    EXPECT_EQ(dark.exitCode, 0u) << dark.err;
    EXPECT_NE(dark.err.find("no settings file " + folder + "\\vis_glowmeter.ini"), std::string::npos) << dark.err;
    const ChildResult missing = RunChild(host + u8"\"\u65e5\u672c.wav\"", folder, 60000);
    EXPECT_EQ(missing.exitCode, 2u);
    EXPECT_NE(missing.err.find(u8"cannot read the track \"\u65e5\u672c.wav\": no such file"), std::string::npos)
        << missing.err;
}

struct ProcessDialogSearch {
    unsigned long pid;
    HWND found;
};
BOOL CALLBACK MatchProcessDialog(HWND hwnd, LPARAM param) {
    auto& s = *reinterpret_cast<ProcessDialogSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    char cls[32] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    if (owner == s.pid && std::string(cls) == "#32770") s.found = hwnd;
    return s.found == nullptr;
}

// A dialog box of the child process, or null.
HWND FindProcessDialog(unsigned long pid) {
    ProcessDialogSearch search{pid, nullptr};
    EnumWindows(MatchProcessDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Finds the child's settings dialog and presses Cancel. The dialog only opens when the
// host registered the up-down control class first, and it must be owned by a host window.
struct DialogCloser {
    bool seen = false;
    bool owned = false;
    void operator()(unsigned long pid) {
        HWND dialog = FindProcessDialog(pid);
        // Pressed once, when the dialog is up with its buttons.
        HWND cancel = dialog ? GetDlgItem(dialog, IDCANCEL) : nullptr;
        if (!cancel || !IsWindowVisible(dialog) || seen) return;
        seen = true;
        DWORD ownerPid = 0;
        HWND owner = GetWindow(dialog, GW_OWNER);
        GetWindowThreadProcessId(owner, &ownerPid);
        owned = owner != nullptr && ownerPid == pid;
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
    }
};

// Opens the settings mid-track as Winamp's Preferences page would, while the visualization
// thread plays on; Apply with Decay 1 restarts the module, and the lights follow at once.
struct DecayApplier {
    bool applied = false;
    void operator()(unsigned long pid) {
        if (applied) return;
        HWND dialog = FindProcessDialog(pid);
        HWND apply = dialog ? GetDlgItem(dialog, IDOK) : nullptr;
        if (!apply || !IsWindowVisible(dialog)) return;
        applied = true;
        SetDlgItemInt(dialog, IDC_DECAY, 1, FALSE);
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(apply));
    }
};

TEST_F(HostRun, SettingsAppliedMidTrackChangeTheLightsFromTheNextFrame) {
    // About 6 s, ending on the high half of the square wave: the last frame, whose rows run
    // past the end (silence), still sees a peak wherever it starts, and so every frame after
    // Apply reads 70. (Ending on the low half, a last frame starting in it saw only negative
    // samples and silence, which the meter reads as 0.)
    const std::string track = Track("long.wav", wavbytes::Track(2, 8000, 16, 8000 * 6 - 20, Square(99, 25)));
    // A scenario file that is not there: the default machine, and one line about it, also with
    // the settings' own load of the plug-in and the restart.
    SetEnvironmentVariableA("GLOWMETER_NVSIM", File("no-such-machine.ini").c_str());
    DecayApplier applier;
    const ChildResult run = Host("--config-at 0.5 " + track, 30000, std::ref(applier));
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_TRUE(applier.applied);
    EXPECT_NE(run.err.find("settings open"), std::string::npos) << run.err;
    EXPECT_EQ(GetPrivateProfileIntA("GLOBAL", "Decay", 0, File("vis_glowmeter.ini").c_str()), 1u);
    const size_t said = run.err.find("simulated NVIDIA driver: no scenario file");
    EXPECT_NE(said, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("simulated NVIDIA driver", said + 1), std::string::npos) << "said once: " << run.err;

    // 70 then 17 each frame until the restart, 70 then 70 after it.
    const std::vector<unsigned> logo = ReadLights().logo;
    ASSERT_EQ(logo.size() % 2, 0u);
    size_t pair = 0;
    while (pair * 2 < logo.size() && logo[pair * 2 + 1] == 17) ++pair;
    EXPECT_GE(pair, 5u) << "frames before the settings opened";
    EXPECT_LT(pair * 2, logo.size()) << "no frame after Apply";
    for (size_t i = pair * 2; i < logo.size(); ++i) ASSERT_EQ(logo[i], 70u) << "level " << i;
}

TEST_F(HostRun, ConfigOpensTheSettingsDialogOwnedByTheHost) {
    DialogCloser closer;
    const ChildResult run = Host("--config", 30000, std::ref(closer));
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_TRUE(closer.seen);
    EXPECT_TRUE(closer.owned);
}

// Drives the child's settings dialogs in turn: Cancel or Apply with Decay 1, each dialog once.
struct DialogScript {
    std::vector<bool> apply;  // one entry per dialog expected, in order
    size_t handled = 0;
    HWND last = nullptr;
    void operator()(unsigned long pid) {
        if (handled >= apply.size()) return;
        HWND dialog = FindProcessDialog(pid);
        HWND button = dialog ? GetDlgItem(dialog, apply[handled] ? IDOK : IDCANCEL) : nullptr;
        if (!button || !IsWindowVisible(dialog) || dialog == last) return;
        last = dialog;
        if (apply[handled]) SetDlgItemInt(dialog, IDC_DECAY, 1, FALSE);
        ++handled;
        const WPARAM click = MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED);
        PostMessageA(dialog, WM_COMMAND, click, reinterpret_cast<LPARAM>(button));
    }
};

// The other players' ways with a plug-in, each playing two seconds of a track with HALOSEQ on
// (PlayerWait 5), the settings applied (Decay 1) half a second in, and the module left on for
// seven seconds once the music stops:
//   - a decoder host: the settings before Init, then a frame for every chunk (77 a second) from
//     its decoder thread; Init, the settings and Quit on its main thread;
//   - a wrapper: a frame every delayMs from a thread of its own that dispatches no messages,
//     the settings from its UI thread, and a few silent frames after the track.
// In both the lights get the module's pace (20 updates a second, however often the host
// renders), follow the applied settings at once, and HALOSEQ is paused at the start, paused
// again after the restart, resumed PlayerWait seconds after the last frame while the module is
// still on, and resumed at Quit.
TEST_F(HostRun, OtherPlayersGetTheModulesPaceAndHaloseqBack) {
    struct Row {
        const char* host;
        std::vector<bool> dialogs;  // Cancel (false) or Apply (true), in order
        long minFrames;             // Render calls in the two seconds of music
    };
    const Row rows[] = {
        {"decoder", {false, true}, 120},
        {"wrapper", {true}, 30},
    };
    ASSERT_TRUE(Write("vis_glowmeter.ini",
                      "[GLOBAL]\r\nDecay=4\r\n[HALOSEQ]\r\nEnable=1\r\nWait=5\r\n"
                      "[DEVICE0]\r\nEnable=1\r\nDisplay=0\r\nGPU=0\r\nAttribute=0\r\nChannel=1\r\n"));
    const std::string settings = ReadText("vis_glowmeter.ini");
    const std::string track = Track("two.wav", wavbytes::Track(2, 8000, 16, 16000, Square(99, 25)));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.host);
        ASSERT_TRUE(Write("vis_glowmeter.ini", settings));
        DeleteFileA(File("lights.csv").c_str());
        haloseq::PlayerWindow player;
        ASSERT_TRUE(player.IsUp());
        DialogScript script{row.dialogs};
        const ChildResult run =
            Host(std::string("--host ") + row.host + " --config-at 0.5 --idle 7 " + track, 60000, std::ref(script));
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 0u) << run.err;
        EXPECT_EQ(script.handled, row.dialogs.size()) << "dialogs seen";

        long frames = 0;
        const size_t said = run.err.rfind(" frames in ");  // the last line: "153 frames in 2.00 s, ..."
        if (said != std::string::npos)
            frames = std::strtol(run.err.c_str() + run.err.rfind(' ', said - 1), nullptr, 10);
        EXPECT_GE(frames, row.minFrames) << run.err;
        // The light: 70 and 17 until the restart, 70 and 70 after it (and for the wrapper, 0
        // and 0 for its silent frames), about 20 updates a second, never more than 25.
        std::vector<unsigned> logo = ReadLights().logo;
        ASSERT_EQ(logo.size() % 2, 0u);
        if (std::string(row.host) == "wrapper") {
            EXPECT_EQ(std::vector<unsigned>(logo.end() - 2, logo.end()), std::vector<unsigned>({0, 0}));
            while (logo.size() >= 2 && logo[logo.size() - 1] == 0 && logo[logo.size() - 2] == 0)
                logo.resize(logo.size() - 2);
        }
        size_t pair = 0;
        while (pair * 2 < logo.size() && logo[pair * 2] == 70 && logo[pair * 2 + 1] == 17) ++pair;
        EXPECT_GE(pair, 5u) << "updates before the settings were applied";
        for (size_t i = pair * 2; i < logo.size(); ++i) ASSERT_EQ(logo[i], 70u) << "level " << i;
        EXPECT_GE(logo.size() / 2, 30u) << "updates in two seconds";
        EXPECT_LE(logo.size() / 2, 51u) << "updates in two seconds";

        ASSERT_TRUE(player.Sync());
        const auto messages = player.Messages();
        std::vector<UINT> codes;
        for (const auto& m : messages) codes.push_back(m.message);
        ASSERT_EQ(codes, std::vector<UINT>({kPause, kResume, kPause, kResume, kResume}));
        // The music ends some time after the restart, and Quit comes seven seconds after its
        // end: the resume, between PlayerWait and PlayerWait + 1 s after the end (a tick of
        // the timer), comes 1 to 2 s before Quit's (a second more for a busy machine).
        const DWORD afterRestart = messages[3].arrivedAt - messages[2].arrivedAt;
        const DWORD beforeQuit = messages[4].arrivedAt - messages[3].arrivedAt;
        EXPECT_GT(afterRestart, 5000u) << "resumed before PlayerWait had passed";
        EXPECT_GE(beforeQuit, 500u) << "resumed only at Quit";
        EXPECT_LE(beforeQuit, 3000u) << "resumed before PlayerWait had passed since the music";
    }
}

}  // namespace
