#pragma once
// The colour of a zone light: the user's own colours kept, one fixed colour, or a colour by
// level like a VU meter's scale (green when quiet, through yellow, to red at full).
#include <cstddef>
#include <cstdint>

// The room the key's text takes in a settings record: its longest text ("RRGGBB") and the
// terminator, rounded up to a whole word. A longer text is no colour.
constexpr size_t kZoneColourTextSize = 8;

struct Rgb {
    uint8_t red, green, blue;
};

struct ZoneColour {
    enum class Kind { kKeep, kFixed, kLevel };
    Kind kind = Kind::kKeep;
    Rgb fixed = {};  // kFixed's colour
};

// Reads the key's text: "" keeps the user's colours, "RRGGBB" (six hexadecimal digits, either
// case) is that colour, "level" (either case) colours by level. Returns false for any other
// text (and for null), leaving *colour as it was.
bool ParseZoneColour(const char* text, ZoneColour* colour);

// The colour of the VU scale at a level (0..100; others are forced into it): green up to
// 50, to yellow at 80, to red at 100.
Rgb LevelColour(int level);

// The colour a zone shows at a level, or false when the user's own colours stay.
bool ZoneColourAt(const ZoneColour& colour, int level, Rgb* rgb);
