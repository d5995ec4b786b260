// The colour of a zone light.
#include "meter/ZoneColour.h"

namespace {

constexpr int kGreenTop = 50;    // green up to here
constexpr int kYellowAt = 80;    // pure yellow here
constexpr int kRedAt = 100;      // pure red at full

// Returns -1 for any other character, the terminator included, so a text shorter than six digits
// fails.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Only the letters of text are folded, so lowercase must be given in lower case. The match also
// needs equal lengths: "LEVEL" matches "level", but "levels" does not.
bool SameLetters(const char* text, const char* lowercase) {
    for (; *lowercase; ++text, ++lowercase) {
        const char c = (*text >= 'A' && *text <= 'Z') ? static_cast<char>(*text - 'A' + 'a') : *text;
        if (c != *lowercase) return false;
    }
    return *text == '\0';
}

// Six hexadecimal digits and nothing after them.
bool ParseHex(const char* text, Rgb* rgb) {
    int value[6];
    for (int i = 0; i < 6; ++i) {
        value[i] = HexDigit(text[i]);
        if (value[i] < 0) return false;  // also the end of a shorter text
    }
    // Rejects a seventh character, as in "ff00001".
    if (text[6] != '\0') return false;
    *rgb = {static_cast<uint8_t>(value[0] * 16 + value[1]), static_cast<uint8_t>(value[2] * 16 + value[3]),
            static_cast<uint8_t>(value[4] * 16 + value[5])};
    return true;
}

// 0..255 for `at` between `from` and `to`.
uint8_t Ramp(int at, int from, int to) { return static_cast<uint8_t>((at - from) * 255 / (to - from)); }

}  // namespace

// The result is built locally and copied only on success, so a rejected text leaves *colour as it
// was. The empty text is tested first and means keep.
bool ParseZoneColour(const char* text, ZoneColour* colour) {
    if (!text) return false;
    ZoneColour parsed;
    if (*text == '\0') {
        parsed.kind = ZoneColour::Kind::kKeep;
    } else if (SameLetters(text, "level")) {
        parsed.kind = ZoneColour::Kind::kLevel;
    } else if (ParseHex(text, &parsed.fixed)) {
        parsed.kind = ZoneColour::Kind::kFixed;
    } else {
        return false;
    }
    *colour = parsed;
    return true;
}

Rgb LevelColour(int level) {
    if (level <= kGreenTop) return {0, 255, 0};
    // Level 65 gives red = 15 * 255 / 30 = 127, so the colour is (127, 255, 0). Level 90 gives
    // green = 255 - 2550 / 20 = 128, so the colour is (255, 128, 0).
    if (level < kYellowAt) return {Ramp(level, kGreenTop, kYellowAt), 255, 0};
    if (level < kRedAt) return {255, static_cast<uint8_t>(255 - Ramp(level, kYellowAt, kRedAt)), 0};
    // Levels of 100 and above are red. Levels below 0 fall into the first branch and are green.
    return {255, 0, 0};
}

bool ZoneColourAt(const ZoneColour& colour, int level, Rgb* rgb) {
    switch (colour.kind) {
        case ZoneColour::Kind::kFixed: *rgb = colour.fixed; return true;
        case ZoneColour::Kind::kLevel: *rgb = LevelColour(level); return true;
        // For kKeep the function returns false and does not write *rgb.
        default: return false;
    }
}
