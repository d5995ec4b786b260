// INIFILE across the DLL boundary on real profile files in a fresh temporary folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "support/INIFILE.h"
#include "tests/common/ProgramFiles.h"
#include "tests/common/TempFolder.h"

namespace {

// The value text of key in section, as the platform reads it back from the file.
std::string ValueText(const std::string& file, const char* section, const char* key) {
    char text[2048] = "";
    // The "<missing>" default tells an absent key apart from one whose value is empty, because the
    // platform returns the default only when the key is not found; the test at 475 relies on
    // reading "" for a key that is present but empty.
    GetPrivateProfileStringA(section, key, "<missing>", text, sizeof(text), file.c_str());
    return text;
}

LOGFONTA SampleFont() {
    // The structure starts zeroed so every byte, including those after the face name's terminator,
    // is defined; the memcmp checks at 203 and 254 compare the whole structure, not just its
    // fields.
    LOGFONTA font = {};
    font.lfHeight = -12;
    font.lfWidth = 5;
    // Negative height and escapement, a weight of 700 and a character set of 255 check that signs
    // and the top of the byte range survive the text round trip.
    font.lfEscapement = -900;
    font.lfOrientation = 900;
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfUnderline = 0;
    font.lfStrikeOut = 1;
    font.lfCharSet = 255;
    font.lfOutPrecision = 3;
    font.lfClipPrecision = 2;
    font.lfQuality = 4;
    font.lfPitchAndFamily = 34;
    // snprintf cuts to the field size and always terminates, so the face stays within LF_FACESIZE.
    std::snprintf(font.lfFaceName, sizeof(font.lfFaceName), "%s", "Courier New");
    return font;
}

// Each test gets a fresh temporary folder and an INIFILE pointed at test.ini inside it; a failed
// ASSERT in SetUp stops the test before its body runs.
struct IniFile : ::testing::Test {
    TempFolder folder;
    std::string file;
    INIFILE ini;
    void SetUp() override {
        ASSERT_TRUE(folder.Ok());
        file = folder.File("test.ini");
        // Open only records the path and creates nothing: at 446 it returns 1 even for a folder
        // that does not exist.
        ASSERT_EQ(ini.Open(file.c_str()), 1);
    }
};

TEST_F(IniFile, TypedWritesGiveTheirExactTextAndReadBack) {
    RECT rect = {1, -2, 3, 4};
    const LOGFONTA font = SampleFont();
    // The top byte is set on purpose: the colour is written as red, green, blue from the low three
    // bytes (0x11=17, 0x22=34, 0x33=51), so the top byte is not in the text.
    const unsigned long colour = 0xFF332211;
    EXPECT_EQ(ini.Write("V", "uchar", static_cast<unsigned char>(10)), 1);
    EXPECT_EQ(ini.Write("V", "short", static_cast<short>(-1)), 1);
    EXPECT_EQ(ini.Write("V", "ushort", static_cast<unsigned short>(10)), 1);
    EXPECT_EQ(ini.Write("V", "int", -5), 1);
    EXPECT_EQ(ini.Write("V", "uint", 4294967295u), 1);
    EXPECT_EQ(ini.Write("V", "long", -7L), 1);
    EXPECT_EQ(ini.Write("V", "ulong", 10UL), 1);
    EXPECT_EQ(ini.Write("V", "ulongmax", 0xFFFFFFFFUL), 1);
    EXPECT_EQ(ini.Write("V", "float", 1.5f), 1);
    EXPECT_EQ(ini.Write("V", "double", -2.25), 1);
    EXPECT_EQ(ini.Write("V", "formatted", "<%05lu>", 42UL), 1);
    EXPECT_EQ(ini.Write("V", "text", "hello world"), 1);
    EXPECT_EQ(ini.Write("V", "rect", &rect), 1);
    EXPECT_EQ(ini.Write("V", "font", &font), 1);
    EXPECT_EQ(ini.Write("V", "colour", &colour), 1);

    struct Row { const char* key; const char* text; };
    // Unsigned 8-, 16- and long-sized values are written as zero-padded hex sized to the type (10
    // gives 0x0a, 0x000a, 0x0000000a), while unsigned int stays decimal; floats and doubles use
    // six decimals.
    const Row rows[] = {
        {"uchar", "0x0a"}, {"short", "-1"}, {"ushort", "0x000a"}, {"int", "-5"}, {"uint", "4294967295"},
        {"long", "-7"}, {"ulong", "0x0000000a"}, {"ulongmax", "0xffffffff"}, {"float", "1.500000"},
        {"double", "-2.250000"}, {"formatted", "<00042>"}, {"text", "hello world"}, {"rect", "1,-2,3,4"},
        {"font", "-12,5,-900,900,700,1,0,1,255,3,2,4,34,Courier New"}, {"colour", "17,34,51"},
    };
    const std::string bytes = TempFolder::ReadBytes(file);
    for (const Row& row : rows) {
        EXPECT_EQ(ValueText(file, "V", row.key), row.text) << row.key;
        // The raw file must hold the exact line "key=text" with CRLF, which is stricter than what
        // the platform reads back.
        EXPECT_NE(bytes.find(std::string(row.key) + "=" + row.text + "\r\n"), std::string::npos) << row.key;
    }

    unsigned char uc = 0;
    short s = 0;
    unsigned short us = 0;
    int i = 0;
    unsigned int ui = 0;
    long l = 0;
    unsigned long ul = 0, ulmax = 0;
    float f = 0;
    double d = 0;
    char text[64] = "";
    EXPECT_EQ(ini.Read("V", "uchar", static_cast<unsigned char>(0), &uc), 1);
    EXPECT_EQ(ini.Read("V", "short", static_cast<short>(0), &s), 1);
    EXPECT_EQ(ini.Read("V", "ushort", static_cast<unsigned short>(0), &us), 1);
    EXPECT_EQ(ini.Read("V", "int", 0, &i), 1);
    EXPECT_EQ(ini.Read("V", "uint", 0u, &ui), 1);
    EXPECT_EQ(ini.Read("V", "long", 0L, &l), 1);
    EXPECT_EQ(ini.Read("V", "ulong", 0UL, &ul), 1);
    EXPECT_EQ(ini.Read("V", "ulongmax", 0UL, &ulmax), 1);
    EXPECT_EQ(ini.Read("V", "float", 0.0f, &f), 1);
    EXPECT_EQ(ini.Read("V", "double", 0.0, &d), 1);
    EXPECT_EQ(ini.Read("V", "text", "", text, sizeof(text)), 1);
    EXPECT_EQ(uc, 10);
    EXPECT_EQ(s, -1);
    EXPECT_EQ(us, 10);
    EXPECT_EQ(i, -5);
    EXPECT_EQ(ui, 4294967295u);
    EXPECT_EQ(l, -7);
    EXPECT_EQ(ul, 10UL);
    EXPECT_EQ(ulmax, 0xFFFFFFFFUL);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(d, -2.25);
    EXPECT_STREQ(text, "hello world");

    RECT readRect = {};
    LOGFONTA readFont = {};
    // Starting at 0xAA000000 shows that a colour read clears the top byte rather than keeping it:
    // the result is 0x00332211.
    unsigned long readColour = 0xAA000000;
    EXPECT_EQ(ini.Read("V", "rect", &readRect), 1);
    EXPECT_EQ(ini.Read("V", "font", &readFont), 1);
    EXPECT_EQ(ini.Read("V", "colour", &readColour), 1);
    EXPECT_TRUE(EqualRect(&readRect, &rect));
    EXPECT_EQ(std::memcmp(&readFont, &font, sizeof(font)), 0);
    EXPECT_EQ(readColour, 0x00332211UL);
}

// Scalar and text reads of a missing key still return 1 and store the default; structure reads
// return 0 and leave the structure as it was.
TEST_F(IniFile, MissingKeysGiveDefaultsOrLeaveStructuresAlone) {
    ASSERT_EQ(ini.Write("S", "present", "1"), 1);
    unsigned char uc = 0;
    short s = 0;
    unsigned short us = 0;
    int i = 0;
    unsigned int ui = 0;
    long l = 0;
    unsigned long ul = 0;
    float f = 0;
    double d = 0;
    char text[16] = "";
    EXPECT_EQ(ini.Read("S", "none", static_cast<unsigned char>(200), &uc), 1);
    EXPECT_EQ(ini.Read("S", "none", static_cast<short>(-300), &s), 1);
    EXPECT_EQ(ini.Read("S", "none", static_cast<unsigned short>(60000), &us), 1);
    EXPECT_EQ(ini.Read("S", "none", 7, &i), 1);
    // Here the section is missing as well as the key, and the default still comes back.
    EXPECT_EQ(ini.Read("none", "none", 4000000000u, &ui), 1);
    EXPECT_EQ(ini.Read("S", "none", -9L, &l), 1);
    EXPECT_EQ(ini.Read("S", "none", 0x12345678UL, &ul), 1);
    EXPECT_EQ(ini.Read("S", "none", 2.5f, &f), 1);
    EXPECT_EQ(ini.Read("S", "none", -0.5, &d), 1);
    EXPECT_EQ(ini.Read("S", "none", "dflt", text, sizeof(text)), 1);
    EXPECT_EQ(uc, 200);
    EXPECT_EQ(s, -300);
    EXPECT_EQ(us, 60000);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(ui, 4000000000u);
    EXPECT_EQ(l, -9);
    EXPECT_EQ(ul, 0x12345678UL);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(d, -0.5);
    EXPECT_STREQ(text, "dflt");

    // An empty value counts as missing for the floating-point reads.
    ASSERT_EQ(ini.Write("S", "empty", ""), 1);
    EXPECT_EQ(ini.Read("S", "empty", 3.0, &d), 1);
    EXPECT_EQ(d, 3.0);

    RECT rect = {9, 9, 9, 9};
    LOGFONTA font = SampleFont();
    const LOGFONTA before = font;
    unsigned long colour = 0xFF010203;
    // An empty value is treated like a missing one for structures too: the font read at 250
    // returns 0.
    EXPECT_EQ(ini.Read("S", "none", &rect), 0);
    EXPECT_EQ(ini.Read("S", "empty", &font), 0);
    EXPECT_EQ(ini.Read("S", "none", &colour), 0);
    EXPECT_EQ(rect.left, 9);
    EXPECT_EQ(rect.bottom, 9);
    EXPECT_EQ(std::memcmp(&font, &before, sizeof(font)), 0);
    EXPECT_EQ(colour, 0xFF010203UL);
}

TEST_F(IniFile, PartialStructureTextsFillWhatTheyHold) {
    struct ColourRow { const char* text; unsigned long expected; };
    // Traced with a start of red 17, green 34, blue 51: "1,2" sets red 1 and green 2 and keeps
    // blue 0x33, giving 0x00330201; "300,-1,5" keeps the low byte of each, so 300 gives 0x2C and
    // -1 gives 0xFF; " 7 , 8" stops at the blank before the comma, so only red changes; "x" reads
    // nothing yet returns 1, and the top byte is still cleared.
    const ColourRow colours[] = {
        {"1,2", 0x00330201},      {"1,2,3", 0x00030201},  {"300,-1,5", 0x0005FF2C},
        {"x", 0x00332211},        {" 7 , 8", 0x00332207}, {"1,,3", 0x00332201},
    };
    for (const ColourRow& row : colours) {
        ASSERT_EQ(ini.Write("C", "c", row.text), 1);
        unsigned long colour = 0xFF332211;  // red 17, green 34, blue 51, byte 3 set
        EXPECT_EQ(ini.Read("C", "c", &colour), 1) << row.text;
        EXPECT_EQ(colour, row.expected) << row.text;
    }

    // Two numbers fill left and top only, so right and bottom keep 3 and 4.
    ASSERT_EQ(ini.Write("R", "r", "5,6"), 1);
    RECT rect = {1, 2, 3, 4};
    EXPECT_EQ(ini.Read("R", "r", &rect), 1);
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.top, 6);
    EXPECT_EQ(rect.right, 3);
    EXPECT_EQ(rect.bottom, 4);

    // The face name is the text after the last comma; nothing there (or no comma) keeps it.
    struct FontRow { const char* text; LONG height; LONG weight; BYTE charSet; const char* face; };
    // Weight is the fifth number and the character set the ninth. "20" changes only the height and
    // keeps the face because there is no comma. In "20,21" the 21 is taken as the face, not the
    // width. A character set of 300 keeps its low byte, 44, and "A,B" gives face "B". A face
    // longer than the field is cut to 31 characters plus the terminator.
    const FontRow fonts[] = {
        {"1,2,3,4,5,6,7,8,9,10,11,12,13,Arial", 1, 5, 9, "Arial"},
        {"1,2,3,4,5,6,7,8,9,10,11,12,13,", 1, 5, 9, "Courier New"},
        {"20", 20, 700, 255, "Courier New"},
        {"20,21", 20, 700, 255, "21"},
        {"1,2,3,4,5,6,7,8,300,10,11,12,13,A,B", 1, 5, 44, "B"},
        {"1,2,3,4,5,6,7,8,9,10,11,12,13,0123456789012345678901234567890123456789", 1, 5, 9,
         "0123456789012345678901234567890"},
    };
    for (const FontRow& row : fonts) {
        ASSERT_EQ(ini.Write("F", "f", row.text), 1);
        LOGFONTA font = SampleFont();
        EXPECT_EQ(ini.Read("F", "f", &font), 1) << row.text;
        EXPECT_EQ(font.lfHeight, row.height) << row.text;
        EXPECT_EQ(font.lfWeight, row.weight) << row.text;
        EXPECT_EQ(font.lfCharSet, row.charSet) << row.text;
        EXPECT_STREQ(font.lfFaceName, row.face) << row.text;
    }
}

TEST_F(IniFile, CreateEmptiesOnlyItsSection) {
    ASSERT_EQ(ini.Write("S", "a", "1"), 1);
    ASSERT_EQ(ini.Write("S", "b", "2"), 1);
    ASSERT_EQ(ini.Write("T", "k", "3"), 1);
    // Create empties section S only: both of its keys read as missing afterwards, and section T
    // keeps its key.
    EXPECT_EQ(ini.Create("S"), 1);
    EXPECT_EQ(ValueText(file, "S", "a"), "<missing>");
    EXPECT_EQ(ValueText(file, "S", "b"), "<missing>");
    EXPECT_EQ(ValueText(file, "T", "k"), "3");

    // A section that is not there yet is no failure.
    EXPECT_EQ(ini.Create("New"), 1);
    EXPECT_EQ(ValueText(file, "T", "k"), "3");
}

// One object never had a path and the other had its path closed. Every read, write and Create on
// either must return 0, leave the caller's variables as they were, and leave the file's bytes
// unchanged.
TEST_F(IniFile, WithoutAPathEveryOperationFailsAndTouchesNothing) {
    INIFILE none;
    EXPECT_EQ(none.Path().Length(), 0u);
    // An empty path is refused, and the path stays empty.
    EXPECT_EQ(none.Open(""), 0);
    EXPECT_EQ(none.Path().Length(), 0u);
    EXPECT_EQ(none.Open(nullptr), 1);  // both without text: equal, and still no path
    EXPECT_EQ(none.Path().Length(), 0u);

    ASSERT_EQ(ini.Write("S", "k", 5), 1);
    const std::string before = TempFolder::ReadBytes(file);
    // The copy is closed, not ini itself, so the file written through ini is the one whose bytes
    // are compared at 355.
    INIFILE closed(ini);
    closed.Close();

    for (INIFILE* target : {&none, &closed}) {
        int i = 42;
        double d = 4.2;
        char text[8] = "keep";
        RECT rect = {1, 1, 1, 1};
        LOGFONTA font = SampleFont();
        unsigned long colour = 77;
        const RECT someRect = {0, 0, 0, 0};
        EXPECT_EQ(target->Read("S", "k", 0, &i), 0);
        EXPECT_EQ(target->Read("S", "k", 0.0, &d), 0);
        EXPECT_EQ(target->Read("S", "k", "", text, sizeof(text)), 0);
        EXPECT_EQ(target->Read("S", "k", &rect), 0);
        EXPECT_EQ(target->Read("S", "k", &font), 0);
        EXPECT_EQ(target->Read("S", "k", &colour), 0);
        EXPECT_EQ(i, 42);
        EXPECT_EQ(d, 4.2);
        EXPECT_STREQ(text, "keep");
        EXPECT_EQ(colour, 77UL);
        EXPECT_EQ(target->Write("S", "k", 1), 0);
        EXPECT_EQ(target->Write("S", "k", 1.0), 0);
        EXPECT_EQ(target->Write("S", "k", "%d", 1UL), 0);
        EXPECT_EQ(target->Write("S", "k", "text"), 0);
        EXPECT_EQ(target->Write("S", "k", &someRect), 0);
        EXPECT_EQ(target->Write("S", "k", &font), 0);
        EXPECT_EQ(target->Write("S", "k", &colour), 0);
        EXPECT_EQ(target->Create("S"), 0);
    }
    EXPECT_EQ(TempFolder::ReadBytes(file), before);
}

// The caller's format gets the one integer it is passed, or nothing is written at all.
TEST_F(IniFile, FormattedWriteTakesOnlyOneIntegerConversion) {
    struct Row {
        const char* format;
        unsigned long value;
        const char* text;  // null: refused, nothing written
    };
    // The value is passed as a 32-bit number, so "%d" shows 4294967295 as -1. Anything other than
    // exactly one plain integer conversion is refused and writes nothing: a string, two
    // conversions, %n, a * width, a 64-bit size, a precision, no conversion at all, a trailing %,
    // an empty format or a null one.
    const Row rows[] = {
        {"%d", 4294967295UL, "-1"},
        {"%u", 4294967295UL, "4294967295"},
        {"Level %02d", 7, "Level 07"},
        {"%-4i|", 3, "3   |"},
        {"%#lx", 255, "0xff"},
        {"%X and %%", 171, "AB and %"},
        {"%o", 8, "10"},
        {"%s", 1, nullptr},
        {"%d%d", 1, nullptr},
        {"%n", 1, nullptr},
        {"%*d", 1, nullptr},
        {"%lld", 1, nullptr},
        {"%.3d", 1, nullptr},
        {"no conversion", 1, nullptr},
        {"100%", 1, nullptr},
        {"", 1, nullptr},
        {nullptr, 1, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.format ? row.format : "(null)");
        // Each row first rewrites "before", so a refused row can be checked against a known file
        // content.
        ASSERT_EQ(ini.Write("F", "k", "before"), 1);
        const std::string before = TempFolder::ReadBytes(file);
        EXPECT_EQ(ini.Write("F", "k", row.format, row.value), row.text ? 1 : 0);
        if (row.text) {
            EXPECT_EQ(ValueText(file, "F", "k"), row.text);
        } else {
            EXPECT_EQ(TempFolder::ReadBytes(file), before);
        }
    }
}

// A field wider than the value's text can hold is refused like any other bad format: the
// formatter would otherwise reserve room for all of it (a width of millions overflowed the
// stack). The widest field that fits the text is taken.
TEST_F(IniFile, AFieldWiderThanTheValueTextIsRefused) {
    struct Row {
        const char* format;
        const char* text;  // null: refused, nothing written
    };
    // "%0255u" on 7 gives 254 zeros then 7: 255 characters, which together with the terminator
    // just fit a 256-byte text, while "%256d" does not.
    const std::string padded = std::string(254, '0') + "7";
    const Row rows[] = {
        {"%4000000d", nullptr},
        {"%256d", nullptr},
        {"%-0300lu", nullptr},
        {"%99999999999999999999d", nullptr},
        {"%0255u", padded.c_str()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.format);
        ASSERT_EQ(ini.Write("S", "k", "before"), 1);
        const std::string before = TempFolder::ReadBytes(file);
        EXPECT_EQ(ini.Write("S", "k", row.format, 7UL), row.text ? 1 : 0);
        if (row.text) {
            EXPECT_EQ(ValueText(file, "S", "k"), row.text);
        } else {
            EXPECT_EQ(TempFolder::ReadBytes(file), before);
        }
    }
}

// The platform's refusal to write is reported, and the file stays as it was.
TEST_F(IniFile, WritesThatThePlatformRefusesReturnZero) {
    ASSERT_EQ(ini.Write("S", "k", "old"), 1);
    const std::string before = TempFolder::ReadBytes(file);
    {
        // Another program holds the file open and lets nobody else write it.
        HANDLE holder = CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        EXPECT_EQ(ini.Write("S", "k", "new"), 0);
        EXPECT_EQ(ini.Write("S", "other", 1), 0);
        EXPECT_EQ(ini.Write("S", "f", 1.0), 0);
        EXPECT_EQ(ini.Write("S", "k", "%d", 2UL), 0);
        EXPECT_EQ(ini.Create("S"), 0);
        CloseHandle(holder);
    }
    EXPECT_EQ(TempFolder::ReadBytes(file), before);
    EXPECT_EQ(ValueText(file, "S", "k"), "old");

    // Open accepts a path in a folder that does not exist; the write then fails, and the file is
    // not created, because the platform does not create the folder.
    INIFILE missingFolder;
    const std::string nowhere = folder.File("missing\\x.ini");
    ASSERT_EQ(missingFolder.Open(nowhere.c_str()), 1);
    EXPECT_EQ(missingFolder.Write("S", "k", 1), 0);
    EXPECT_FALSE(TempFolder::Exists(nowhere));
}

TEST_F(IniFile, AReadOnlyFileIsNotWritten) {
    ASSERT_EQ(ini.Write("S", "k", "old"), 1);
    const std::string before = TempFolder::ReadBytes(file);
    ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
    // Opening for writing probes whether the system honours the read-only attribute; where it does
    // not, the test cannot show anything and is skipped.
    HANDLE probe = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        GTEST_SKIP() << "this system lets a read-only file be written (Wine running as root does)";
    }
    EXPECT_EQ(ini.Write("S", "k", "new"), 0);
    EXPECT_EQ(ini.Write("S", "other", 1), 0);
    EXPECT_EQ(TempFolder::ReadBytes(file), before);
}

TEST_F(IniFile, NullAndEmptyTextsAreHandledWithoutHarm) {
    ASSERT_EQ(ini.Write("S", "a", "1"), 1);
    ASSERT_EQ(ini.Write("S", "b", "2"), 1);
    ASSERT_EQ(ini.Write("T", "c", "3"), 1);

    EXPECT_EQ(ini.Write("S", "a", static_cast<const char*>(nullptr)), 1);  // removes the key
    EXPECT_EQ(ValueText(file, "S", "a"), "<missing>");
    EXPECT_EQ(ValueText(file, "S", "b"), "2");
    EXPECT_EQ(ini.Write("S", nullptr, "x"), 1);  // removes the section
    EXPECT_EQ(ValueText(file, "S", "b"), "<missing>");
    // An empty value keeps the key with empty text, unlike the null value at 470, which removes
    // it.
    EXPECT_EQ(ini.Write("T", "c", ""), 1);
    EXPECT_EQ(ValueText(file, "T", "c"), "");

    // Missing or unusable arguments of the class's own are refused.
    char text[8] = "keep";
    // A null format, structure or output pointer is checked by INIFILE itself and returns 0 before
    // anything reaches the file.
    EXPECT_EQ(ini.Write("T", "c", static_cast<const char*>(nullptr), 1UL), 0);
    EXPECT_EQ(ini.Write("T", "c", static_cast<const RECT*>(nullptr)), 0);
    EXPECT_EQ(ini.Write("T", "c", static_cast<const LOGFONTA*>(nullptr)), 0);
    EXPECT_EQ(ini.Write("T", "c", static_cast<const unsigned long*>(nullptr)), 0);
    EXPECT_EQ(ini.Read("T", "c", "", static_cast<char*>(nullptr), 8), 0);
    EXPECT_EQ(ini.Read("T", "c", 0, static_cast<int*>(nullptr)), 0);
    EXPECT_EQ(ini.Read("T", "c", 0.0, static_cast<double*>(nullptr)), 0);
    EXPECT_EQ(ini.Read("T", "c", static_cast<RECT*>(nullptr)), 0);
    EXPECT_EQ(ini.Read("T", "c", static_cast<LOGFONTA*>(nullptr)), 0);
    EXPECT_EQ(ini.Read("T", "c", static_cast<unsigned long*>(nullptr)), 0);
    EXPECT_EQ(ini.Read("T", "none", nullptr, text, sizeof(text)), 1);  // a null default reads as ""
    EXPECT_STREQ(text, "");

    // Null and empty section and key names reach the platform, which answers for them.
    int i = 5;
    double d = 1.0;
    RECT rect = {};
    // With null or empty names the read still returns 1 and stores the default 3.
    EXPECT_EQ(ini.Read(nullptr, nullptr, 3, &i), 1);
    EXPECT_EQ(ini.Read("", "", 3, &i), 1);
    EXPECT_EQ(i, 3);
    EXPECT_EQ(ini.Read(nullptr, "c", 0.0, &d), 1);
    // A structure read that finds no text returns 0, as at 249.
    EXPECT_EQ(ini.Read("", "", &rect), 0);
    EXPECT_EQ(ini.Read("T", "", "z", text, sizeof(text)), 1);
    // The results of these calls are not checked; the test checks only that section T's value
    // survives them.
    ini.Write("", "", "v");
    ini.Create(nullptr);
    ini.Create("");
    EXPECT_EQ(ValueText(file, "T", "c"), "");
}

// A value needs a section to go into: a write that names none is refused and writes nothing,
// whatever the value's type. The platform's profile writer faults on a null section with a
// value once the file holds a section (Wine's does).
TEST_F(IniFile, AWriteWithoutASectionIsRefusedAndWritesNothing) {
    ASSERT_EQ(ini.Write("S", "a", "1"), 1);
    const std::string before = TempFolder::ReadBytes(file);
    const RECT rect = {1, 2, 3, 4};
    // Refused even where a null key or value would otherwise remove something, as at 470 and 473,
    // and for every value type, including a formatted value and a RECT.
    EXPECT_EQ(ini.Write(nullptr, nullptr, "x"), 0);
    EXPECT_EQ(ini.Write(nullptr, "k", "x"), 0);
    EXPECT_EQ(ini.Write(nullptr, "k", static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(ini.Write(nullptr, nullptr, 7), 0);
    EXPECT_EQ(ini.Write(nullptr, nullptr, "%d", 7UL), 0);
    EXPECT_EQ(ini.Write(nullptr, "k", &rect), 0);
    EXPECT_EQ(TempFolder::ReadBytes(file), before);
}

TEST_F(IniFile, LongValuesAreCutNeverOverrun) {
    const std::string longText(1000, 'a');
    ASSERT_EQ(ini.Write("L", "text", longText.c_str()), 1);
    char small[10];
    std::memset(small, 'x', sizeof(small));
    char guard[32];
    std::memset(guard, 'g', sizeof(guard));
    // A size of 6 gives five characters and a terminator; small[6] still holding 'x' shows nothing
    // was written past the size given.
    EXPECT_EQ(ini.Read("L", "text", "", small, 6), 1);
    EXPECT_STREQ(small, "aaaaa");
    EXPECT_EQ(small[6], 'x');
    // A size of 0 writes nothing, so small[0] still holds the 'a' from the read before it.
    EXPECT_EQ(ini.Read("L", "text", "", small, 0), 1);
    EXPECT_EQ(small[0], 'a');

    // Reads of numbers and structures take the first 255 (fonts: 127) characters.
    double d = 0;
    // The read takes only the first 255 characters, "1" and 254 zeros, so the value is 1e254.
    EXPECT_EQ(ini.Write("L", "number", ("1" + std::string(400, '0')).c_str()), 1);
    EXPECT_EQ(ini.Read("L", "number", 0.0, &d), 1);
    EXPECT_DOUBLE_EQ(d, 1e254);
    LOGFONTA font = SampleFont();
    // After the cut to 127 characters many F's remain, but the face field holds only 31 of them
    // plus the terminator.
    EXPECT_EQ(ini.Write("L", "font", ("1,2,3,4,5,6,7,8,9,10,11,12,13," + std::string(200, 'F')).c_str()), 1);
    EXPECT_EQ(ini.Read("L", "font", &font), 1);
    EXPECT_EQ(std::string(font.lfFaceName), std::string(31, 'F'));

    // Texts formatted by the class are cut at 255 characters.
    EXPECT_EQ(ini.Write("L", "formatted", (std::string(300, '0') + "%lu").c_str(), 7UL), 1);
    EXPECT_EQ(ValueText(file, "L", "formatted"), std::string(255, '0'));
    // With six decimals, 1e300 would be more than 300 characters; the value is cut to 255.
    EXPECT_EQ(ini.Write("L", "double", 1e300), 1);
    EXPECT_EQ(ValueText(file, "L", "double").size(), 255u);

    // A face name that fills its field without a terminator is written up to the field's end.
    LOGFONTA unterminated = SampleFont();
    // The face is filled with all LF_FACESIZE characters and no terminator; the write stops at the
    // field's end and does not read past it.
    std::memset(unterminated.lfFaceName, 'N', LF_FACESIZE);
    EXPECT_EQ(ini.Write("L", "face", &unterminated), 1);
    EXPECT_EQ(ValueText(file, "L", "face"), "-12,5,-900,900,700,1,0,1,255,3,2,4,34," + std::string(LF_FACESIZE, 'N'));
}

TEST(IniFileLocal, OpensBesideTheProgramOrNotAtAll) {
    // OpenLocal joins the program's folder and the given name.
    const std::string expected = ProgramFolder() + "local.ini";

    INIFILE ini;
    EXPECT_EQ(ini.OpenLocal("local.ini"), 1);
    EXPECT_STREQ(ini.Path().String(0), expected.c_str());
    // A failed OpenLocal also clears the path the earlier call had set.
    EXPECT_EQ(ini.OpenLocal(std::string(1100, 'n').c_str()), 0);  // would not fit 1024 characters
    EXPECT_EQ(ini.Path().Length(), 0u);
}

TEST(IniFileCopy, CopiesAndAssignmentsHoldTheirOwnPath) {
    INIFILE a;
    ASSERT_EQ(a.Open("C:\\one.ini"), 1);
    INIFILE b(a);
    INIFILE c;
    // A copy and an assignment each keep their own path: closing a afterwards, and assigning c to
    // itself, changes neither b nor c.
    c = a;
    a.Close();
    c = c;
    EXPECT_STREQ(b.Path().String(0), "C:\\one.ini");
    EXPECT_STREQ(c.Path().String(0), "C:\\one.ini");
    EXPECT_EQ(a.Path().Length(), 0u);
}

}  // namespace
