/*
 * Reads and writes values in a private profile file whose path the object holds in a CSTR; while
 * that path is empty, every read and write returns 0 without touching the file. Integer reads use
 * the platform's integer rule. Floating, rectangle, font and colour reads fetch the value as text
 * and parse it; the structures go through ScanNumberList, so fields the text lacks keep their
 * current values. Every write formats its value into a text of at most 255 characters and ends in
 * the text Write, which hands it to WritePrivateProfileStringA. Open or OpenLocal must set a path
 * first, and Close clears it.
 */
#include "support/INIFILE.h"

#include "support/IntegerFormat.h"
#include "support/ModulePath.h"
#include "support/NumberList.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// IsIntegerFormat is given this size too, so a written integer's field may be at most 255
// characters wide.
constexpr unsigned int kValueTextSize = 256;  // every value is written from a text this long
constexpr unsigned int kFontTextSize = 128;
constexpr unsigned int kModulePathSize = 1024;

// Only the low eight bits survive: 300 becomes 44, and -1 becomes 255.
unsigned char LowByte(long value) { return static_cast<unsigned char>(value & 0xFF); }

// The integer reads: the profile's integer rule with the default, the value's low bits kept.
// Without a path or an output nothing is read.
template <typename T>
int ReadInteger(const CSTR& path, const char* section, const char* key, INT def, T* value) {
    if (path.Length() == 0 || !value) return 0;
    *value = static_cast<T>(GetPrivateProfileIntA(section, key, def, path.String(0)));
    return 1;
}

}  // namespace

INIFILE::INIFILE() = default;

INIFILE::INIFILE(const INIFILE& other) : path(other.path) {}

INIFILE& INIFILE::operator=(const INIFILE& other) {
    path = other.path;
    return *this;
}

INIFILE::~INIFILE() = default;

// Success is judged by comparing the stored text back with newPath, not by the assignment itself.
int INIFILE::Open(const char* newPath) {
    path = newPath;
    return path == newPath ? 1 : 0;
}

int INIFILE::OpenLocal(const char* name) {
    // Closing first means a failed lookup leaves no earlier path in place, so the calls that
    // follow return 0.
    Close();
    char buffer[kModulePathSize] = "";
    // The folder of the program itself, not of this DLL; no path when it can't be had.
    if (!PathBesideModule(GetModuleHandleA(nullptr), name ? name : "", buffer, kModulePathSize)) return 0;
    return Open(buffer);
}

// An empty path is the closed state that every other method checks through Length.
void INIFILE::Close() { path.Remove(); }

int INIFILE::Create(const char* section) {
    // A section to empty must be named: the platform may fault on a null name here.
    if (path.Length() == 0 || !section) return 0;
    // Writing the section with no key lines leaves it with none, and creates it when it is absent.
    return WritePrivateProfileSectionA(section, "", path.String(0)) ? 1 : 0;
}

int INIFILE::Read(const char* section, const char* key, unsigned char def, unsigned char* value) {
    return ReadInteger(path, section, key, static_cast<INT>(def), value);
}

int INIFILE::Read(const char* section, const char* key, short def, short* value) {
    return ReadInteger(path, section, key, static_cast<INT>(def), value);
}

int INIFILE::Read(const char* section, const char* key, unsigned short def, unsigned short* value) {
    return ReadInteger(path, section, key, static_cast<INT>(def), value);
}

int INIFILE::Read(const char* section, const char* key, int def, int* value) {
    return ReadInteger(path, section, key, static_cast<INT>(def), value);
}

// A default above INT's range wraps on the way in, and the cast back restores it: 0xFFFFFFFF goes
// in as -1 and is stored as 0xFFFFFFFF.
int INIFILE::Read(const char* section, const char* key, unsigned int def, unsigned int* value) {
    return ReadInteger(path, section, key, static_cast<INT>(def), value);
}

int INIFILE::Read(const char* section, const char* key, long def, long* value) {
    return ReadInteger(path, section, key, static_cast<INT>(def), value);
}

int INIFILE::Read(const char* section, const char* key, unsigned long def, unsigned long* value) {
    return ReadInteger(path, section, key, static_cast<INT>(def), value);
}

int INIFILE::Read(const char* section, const char* key, float def, float* value) {
    double wide = 0.0;
    // The float output is checked here, because the double read only checks its own local.
    if (!value || !Read(section, key, static_cast<double>(def), &wide)) return 0;
    *value = static_cast<float>(wide);
    return 1;
}

int INIFILE::Read(const char* section, const char* key, double def, double* value) {
    if (path.Length() == 0 || !value) return 0;
    char text[kValueTextSize] = "";
    // An empty default makes a missing key and an empty value look alike, and both give def; text
    // that is not a number gives atof's 0.0, not def, so "abc" reads as 0.0.
    GetPrivateProfileStringA(section, key, "", text, kValueTextSize, path.String(0));
    *value = text[0] ? std::atof(text) : def;
    return 1;
}

int INIFILE::Read(const char* section, const char* key, const char* def, char* buffer, unsigned int size) {
    if (path.Length() == 0 || !buffer) return 0;
    // The platform copies def when the key is absent, and the result is 1 either way; size is the
    // caller's bound.
    GetPrivateProfileStringA(section, key, def, buffer, size, path.String(0));
    return 1;
}

int INIFILE::Read(const char* section, const char* key, RECT* rect) {
    if (path.Length() == 0 || !rect) return 0;
    char text[kValueTextSize] = "";
    GetPrivateProfileStringA(section, key, "", text, kValueTextSize, path.String(0));
    if (!text[0]) return 0;
    // Seeding the list with the current fields makes a short value a partial update: "10,20" sets
    // left and top and keeps right and bottom.
    long numbers[4] = {rect->left, rect->top, rect->right, rect->bottom};
    // How many numbers were read is not checked, so a value holding no number at all still returns
    // 1 with the rectangle unchanged.
    ScanNumberList(text, numbers, 4);
    rect->left = numbers[0];
    rect->top = numbers[1];
    rect->right = numbers[2];
    rect->bottom = numbers[3];
    return 1;
}

int INIFILE::Read(const char* section, const char* key, LOGFONTA* font) {
    if (path.Length() == 0 || !font) return 0;
    // A font's value is read into 128 bytes, half the size of the other values.
    char text[kFontTextSize] = "";
    GetPrivateProfileStringA(section, key, "", text, kFontTextSize, path.String(0));
    if (!text[0]) return 0;

    // The thirteen numbers follow the order Write uses, and each starts as the font's current
    // value.
    long numbers[13] = {font->lfHeight,        font->lfWidth,         font->lfEscapement,
                        font->lfOrientation,   font->lfWeight,        font->lfItalic,
                        font->lfUnderline,     font->lfStrikeOut,     font->lfCharSet,
                        font->lfOutPrecision,  font->lfClipPrecision, font->lfQuality,
                        font->lfPitchAndFamily};
    ScanNumberList(text, numbers, 13);
    font->lfHeight = numbers[0];
    font->lfWidth = numbers[1];
    font->lfEscapement = numbers[2];
    font->lfOrientation = numbers[3];
    font->lfWeight = numbers[4];
    // The byte-sized fields keep only their low eight bits through LowByte.
    font->lfItalic = LowByte(numbers[5]);
    font->lfUnderline = LowByte(numbers[6]);
    font->lfStrikeOut = LowByte(numbers[7]);
    font->lfCharSet = LowByte(numbers[8]);
    font->lfOutPrecision = LowByte(numbers[9]);
    font->lfClipPrecision = LowByte(numbers[10]);
    font->lfQuality = LowByte(numbers[11]);
    font->lfPitchAndFamily = LowByte(numbers[12]);

    // The face name is whatever follows the last comma; nothing there keeps the old name.
    const char* comma = std::strrchr(text, ',');
    if (comma && comma[1]) {
        size_t count = std::strlen(comma + 1);
        // The face is cut to LF_FACESIZE - 1 characters so its terminator always fits.
        if (count > LF_FACESIZE - 1) count = LF_FACESIZE - 1;
        std::memcpy(font->lfFaceName, comma + 1, count);
        font->lfFaceName[count] = '\0';
    }
    return 1;
}

int INIFILE::Read(const char* section, const char* key, unsigned long* colour) {
    if (path.Length() == 0 || !colour) return 0;
    char text[kValueTextSize] = "";
    GetPrivateProfileStringA(section, key, "", text, kValueTextSize, path.String(0));
    if (!text[0]) return 0;
    // The colour is laid out 0x00BBGGRR, red in the low byte, and each part seeds its slot:
    // "255,128" sets red and green and keeps blue.
    long rgb[3] = {static_cast<long>(*colour & 0xFF), static_cast<long>((*colour >> 8) & 0xFF),
                   static_cast<long>((*colour >> 16) & 0xFF)};
    ScanNumberList(text, rgb, 3);
    *colour = static_cast<unsigned long>(LowByte(rgb[0])) | static_cast<unsigned long>(LowByte(rgb[1])) << 8 |
              static_cast<unsigned long>(LowByte(rgb[2])) << 16;
    return 1;
}

int INIFILE::Write(const char* section, const char* key, unsigned char value) {
    // The unsigned widths are written in hexadecimal with a fixed number of digits: 200 becomes
    // "0xc8".
    return Write(section, key, "0x%02x", static_cast<unsigned long>(value));
}

int INIFILE::Write(const char* section, const char* key, short value) {
    // Widening through long keeps the sign, so -5 is written as "-5".
    return Write(section, key, "%d", static_cast<unsigned long>(static_cast<long>(value)));
}

int INIFILE::Write(const char* section, const char* key, unsigned short value) {
    return Write(section, key, "0x%04x", static_cast<unsigned long>(value));
}

int INIFILE::Write(const char* section, const char* key, int value) {
    return Write(section, key, "%d", static_cast<unsigned long>(value));
}

int INIFILE::Write(const char* section, const char* key, unsigned int value) {
    return Write(section, key, "%u", static_cast<unsigned long>(value));
}

int INIFILE::Write(const char* section, const char* key, long value) {
    return Write(section, key, "%ld", static_cast<unsigned long>(value));
}

int INIFILE::Write(const char* section, const char* key, unsigned long value) {
    // An unsigned long such as 0x00FF8000 is written as "0x00ff8000".
    return Write(section, key, "0x%08x", value);
}

int INIFILE::Write(const char* section, const char* key, float value) {
    return Write(section, key, static_cast<double>(value));
}

int INIFILE::Write(const char* section, const char* key, double value) {
    if (path.Length() == 0) return 0;
    char text[kValueTextSize];
    // Six decimals: 0.5 is written as "0.500000", and atof reads it back.
    std::snprintf(text, sizeof(text), "%lf", value);
    return Write(section, key, text);
}

int INIFILE::Write(const char* section, const char* key, const char* format, unsigned long value) {
    // The caller's format is checked before it is used: only one integer conversion gets
    // the one value passed, in a field that fits the text. The text is cut at 255 characters.
    if (path.Length() == 0 || !IsIntegerFormat(format, kValueTextSize)) return 0;
    char text[kValueTextSize];
    // The format has already passed the check, so it holds exactly one integer conversion, and
    // that conversion reads this value.
    std::snprintf(text, sizeof(text), format, value);
    return Write(section, key, text);
}

int INIFILE::Write(const char* section, const char* key, const char* text) {
    // A value needs a section to go into: the platform may fault on a null one. (All three
    // null is the platform's own request to write its cached files, and passes.)
    if (path.Length() == 0 || (!section && (key || text))) return 0;
    // The platform's nonzero success becomes 1, and its failure becomes 0.
    return WritePrivateProfileStringA(section, key, text, path.String(0)) ? 1 : 0;
}

int INIFILE::Write(const char* section, const char* key, const RECT* rect) {
    if (path.Length() == 0 || !rect) return 0;
    char text[kValueTextSize];
    // The same four numbers in the same order the rectangle read takes: {0,0,640,480} becomes
    // "0,0,640,480".
    std::snprintf(text, sizeof(text), "%d,%d,%d,%d", static_cast<int>(rect->left), static_cast<int>(rect->top),
                  static_cast<int>(rect->right), static_cast<int>(rect->bottom));
    return Write(section, key, text);
}

int INIFILE::Write(const char* section, const char* key, const LOGFONTA* font) {
    if (path.Length() == 0 || !font) return 0;
    // The face name is read only up to its field's end, terminated or not.
    const int faceLength = static_cast<int>(strnlen(font->lfFaceName, LF_FACESIZE));
    char text[kValueTextSize];
    // The byte fields are promoted to int for %d, and %.*s stops at faceLength; snprintf cuts any
    // longer output at 255 characters.
    std::snprintf(text, sizeof(text), "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%.*s",
                  static_cast<int>(font->lfHeight), static_cast<int>(font->lfWidth),
                  static_cast<int>(font->lfEscapement), static_cast<int>(font->lfOrientation),
                  static_cast<int>(font->lfWeight), font->lfItalic, font->lfUnderline, font->lfStrikeOut,
                  font->lfCharSet, font->lfOutPrecision, font->lfClipPrecision, font->lfQuality,
                  font->lfPitchAndFamily, faceLength, font->lfFaceName);
    return Write(section, key, text);
}

int INIFILE::Write(const char* section, const char* key, const unsigned long* colour) {
    if (path.Length() == 0 || !colour) return 0;
    char text[kValueTextSize];
    // Red, green, blue from the low byte up: 0x00FF8000 is written as "0,128,255", the order the
    // colour read expects.
    std::snprintf(text, sizeof(text), "%d,%d,%d", static_cast<int>(*colour & 0xFF),
                  static_cast<int>((*colour >> 8) & 0xFF), static_cast<int>((*colour >> 16) & 0xFF));
    return Write(section, key, text);
}
