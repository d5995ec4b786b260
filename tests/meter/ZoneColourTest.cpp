// The colour key of a zone light: its texts, the ones refused, and the colours by level.
#include <gtest/gtest.h>

#include "meter/ZoneColour.h"

namespace {

// Compares all three channels one by one. Every colour check below relies on it.
bool Same(Rgb a, Rgb b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

TEST(ZoneColour, ReadsTheThreeKindsOfText) {
    struct Case {
        const char* text;
        ZoneColour::Kind kind;
        Rgb fixed;
    };
    // Empty text keeps the user's colour. Six hex digits in any case give a fixed colour, one byte
    // per pair, so "00a0Ff" becomes {0, 160, 255}. The word level in any case gives the level
    // scale.
    const Case cases[] = {
        {"", ZoneColour::Kind::kKeep, {}},
        {"FF8000", ZoneColour::Kind::kFixed, {255, 128, 0}},
        {"00a0Ff", ZoneColour::Kind::kFixed, {0, 160, 255}},
        {"000000", ZoneColour::Kind::kFixed, {0, 0, 0}},
        {"level", ZoneColour::Kind::kLevel, {}},
        {"LEVEL", ZoneColour::Kind::kLevel, {}},
        {"Level", ZoneColour::Kind::kLevel, {}},
    };
    for (const Case& c : cases) {
        ZoneColour colour;
        // A kind set in advance would make the kKeep and kLevel rows fail if the parse left the
        // kind unwritten.
        colour.kind = ZoneColour::Kind::kFixed;  // something to overwrite
        ASSERT_TRUE(ParseZoneColour(c.text, &colour)) << '"' << c.text << '"';
        EXPECT_EQ(colour.kind, c.kind) << c.text;
        if (c.kind == ZoneColour::Kind::kFixed) {
            EXPECT_TRUE(Same(colour.fixed, c.fixed)) << c.text;
        }
    }
}

TEST(ZoneColour, RefusesAnyOtherTextAndKeepsWhatItHad) {
    // Refused inputs cover wrong lengths, non-hex digits, prefixes, surrounding or embedded spaces
    // and tabs, near-misses of the word, high bytes and a null pointer.
    const char* bad[] = {"FF800",  "FF80000", "GG0000", "#FF8000", "0xFF80", " level", "level ", "lev",
                         "levels", "red",     "12 34 5", "FF80\t0", "\xff\xff\xff\xff\xff\xff", nullptr};
    for (const char* text : bad) {
        ZoneColour colour;
        // A known colour shows that a refused text changes neither the kind nor the fixed value.
        colour.kind = ZoneColour::Kind::kFixed;
        colour.fixed = {1, 2, 3};
        EXPECT_FALSE(ParseZoneColour(text, &colour)) << (text ? text : "(null)");
        EXPECT_EQ(colour.kind, ZoneColour::Kind::kFixed);
        EXPECT_TRUE(Same(colour.fixed, {1, 2, 3}));
    }
}

TEST(ZoneColour, TheLevelScaleRunsFromGreenThroughYellowToRed) {
    struct Case {
        int level;
        Rgb rgb;
    };
    // Below 0 the colour stays green and above 100 it stays red. Red climbs until level 80 gives
    // yellow, so 65 gives red 127. Green then falls, so 90 gives green 128.
    const Case cases[] = {
        {-5, {0, 255, 0}},   {0, {0, 255, 0}},    {50, {0, 255, 0}},   {65, {127, 255, 0}},
        {80, {255, 255, 0}}, {90, {255, 128, 0}}, {100, {255, 0, 0}},  {250, {255, 0, 0}},
    };
    for (const Case& c : cases) {
        const Rgb rgb = LevelColour(c.level);
        EXPECT_TRUE(Same(rgb, c.rgb)) << c.level << ": " << int(rgb.red) << ' ' << int(rgb.green) << ' ' << int(rgb.blue);
    }
    // Red never falls and green never rises as the level goes up.
    for (int level = 1; level <= 100; ++level) {
        EXPECT_GE(LevelColour(level).red, LevelColour(level - 1).red);
        EXPECT_LE(LevelColour(level).green, LevelColour(level - 1).green);
        // Blue stays 0 at every level of the scale.
        EXPECT_EQ(LevelColour(level).blue, 0);
    }
}

TEST(ZoneColour, EachKindGivesItsColourOrKeepsTheUsers) {
    ZoneColour keep, fixed, level;
    ASSERT_TRUE(ParseZoneColour("", &keep));
    ASSERT_TRUE(ParseZoneColour("102030", &fixed));
    ASSERT_TRUE(ParseZoneColour("level", &level));
    // At each level, keep reports false so the caller leaves its own colour. Fixed ignores the
    // level, and level matches LevelColour.
    for (int at : {0, 40, 100}) {
        // The seed matches none of the expected colours, so a call that writes nothing is caught.
        Rgb rgb = {9, 9, 9};
        EXPECT_FALSE(ZoneColourAt(keep, at, &rgb));
        ASSERT_TRUE(ZoneColourAt(fixed, at, &rgb));
        EXPECT_TRUE(Same(rgb, {0x10, 0x20, 0x30}));
        ASSERT_TRUE(ZoneColourAt(level, at, &rgb));
        EXPECT_TRUE(Same(rgb, LevelColour(at)));
    }
}

}  // namespace
