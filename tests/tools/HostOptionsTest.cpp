// The host's command line.
#include <gtest/gtest.h>

#include <vector>

#include "tools/host/HostOptions.h"

namespace {

// Puts the program's name in front as argv[0], so the parser sees a real command line; the vector
// is taken by value, so the caller's list stays as it was.
bool Parse(std::vector<const char*> args, HostOptions& options, std::string& error) {
    args.insert(args.begin(), "glowmeter-host");
    return ParseHostOptions(static_cast<int>(args.size()), args.data(), options, error);
}

// Times are given in seconds and stored in milliseconds: "--config-at 2.5" gives 2500,
// "--keep-rendering 7.25" gives 7250 and "--idle 7" gives 7000.
TEST(HostOptions, ReadsEveryOption) {
    HostOptions o;
    std::string error;
    ASSERT_TRUE(Parse({"--fast", "--frames", "200", "--module", "2", "--plugin", "p\\x.dll", "--config-at", "2.5",
                       "--host", "decoder", "--idle", "7", "--keep-rendering", "7.25", "--csv", "t.csv", "song.wav"},
                      o, error))
        << error;
    EXPECT_EQ(o.pattern, HostPattern::kDecoder);
    EXPECT_EQ(o.idleMs, 7000);
    EXPECT_TRUE(o.fast);
    EXPECT_EQ(o.maxFrames, 200);
    EXPECT_EQ(o.configAtMs, 2500);
    EXPECT_EQ(o.keepRenderingMs, 7250);
    EXPECT_EQ(o.csv, "t.csv");
    EXPECT_EQ(o.module, 2);
    EXPECT_EQ(o.plugin, "p\\x.dll");
    EXPECT_EQ(o.track, "song.wav");

    // The same options are parsed again after a full command line, so these defaults prove that a
    // parse resets every field, not only the ones it names.
    ASSERT_TRUE(Parse({"song.wav"}, o, error));
    EXPECT_FALSE(o.fast);
    EXPECT_EQ(o.maxFrames, -1);
    EXPECT_EQ(o.module, 0);
    EXPECT_EQ(o.plugin, "");
    EXPECT_EQ(o.configAtMs, -1);
    EXPECT_EQ(o.pattern, HostPattern::kWinamp);
    EXPECT_EQ(o.idleMs, 0);
    EXPECT_EQ(o.keepRenderingMs, 0);
    EXPECT_EQ(o.csv, "");
    ASSERT_TRUE(Parse({"--host", "wrapper", "song.wav"}, o, error));
    EXPECT_EQ(o.pattern, HostPattern::kWrapper);
}

// A second positional argument naming a DLL is taken as the plug-in, whereas two tracks ("a.wav",
// "b.wav") are refused below.
TEST(HostOptions, PositionalDllIsThePlugin) {
    HostOptions o;
    std::string error;
    ASSERT_TRUE(Parse({"song.wav", "Other.DLL"}, o, error)) << error;
    EXPECT_EQ(o.plugin, "Other.DLL");
    EXPECT_EQ(o.track, "song.wav");
    // Listing and settings need no track.
    ASSERT_TRUE(Parse({"--list", "vis_x.dll"}, o, error)) << error;
    EXPECT_TRUE(o.list);
    ASSERT_TRUE(Parse({"--config", "--module", "1"}, o, error)) << error;
    EXPECT_TRUE(o.config);
}

// Each row must both fail and leave a message in error; a parse that fails in silence does not
// pass.
TEST(HostOptions, MistakesAreRefused) {
    const std::vector<std::vector<const char*>> rows = {
        {},                                 // no track
        {"--fast"},                         // still no track
        {"--frames", "song.wav"},           // count missing
        {"--frames", "-3", "song.wav"},
        {"--frames", "12x", "song.wav"},
        {"--module"},
        {"--module", "99999999999", "song.wav"},
        {"--plugin"},
        {"--loud", "song.wav"},
        {"a.wav", "b.wav"},
        {"--config-at", "song.wav"},        // time missing
        {"--config-at", "-1", "song.wav"},
        {"--config-at", "3s", "song.wav"},
        {"--host", "song.wav"},             // no such player
        {"--host", "Winamp", "song.wav"},
        {"--idle", "song.wav"},
        {"--keep-rendering", "song.wav"},   // time missing
        {"--keep-rendering", "-2", "song.wav"},
        {"--csv"},                          // file missing
        {"--csv", "song.wav"},              // the file, and then no track
    };
    // Each row gets fresh options and an empty error, so a message left by an earlier row cannot
    // pass the check for this one.
    for (const auto& args : rows) {
        HostOptions o;
        std::string error;
        // The first argument, or "(nothing)" for the empty row, tells which row failed.
        EXPECT_FALSE(Parse(args, o, error)) << (args.empty() ? "(nothing)" : args[0]);
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
