// The dialog template and the manifest, read back from the built DLL's resources.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cctype>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "GlowmeterVersion.h"
#include "dialog/Resource.h"
#include "tests/common/ProgramFiles.h"

namespace {

// A resource of the DLL loaded as a data file: nothing of its code runs.
class PluginResources : public ::testing::Test {
protected:
    HMODULE dll = nullptr;

    void SetUp() override {
        // LOAD_LIBRARY_AS_DATAFILE maps the file only for resource lookup, so its entry point and
        // imports are not run. The tests therefore see the built resources without starting the
        // plugin.
        dll = LoadLibraryExA(PluginPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(dll, nullptr);
    }
    void TearDown() override {
        if (dll) FreeLibrary(dll);
    }

    // Copies the bytes of one resource out of the mapped DLL, or returns an empty vector when
    // FindResourceA finds no such type and name. The tests treat empty as missing through
    // ASSERT_FALSE(data.empty()).
    std::vector<unsigned char> Resource(LPCSTR type, LPCSTR name) {
        HRSRC info = FindResourceA(dll, name, type);
        if (!info) return {};
        HGLOBAL handle = LoadResource(dll, info);
        const auto* data = static_cast<const unsigned char*>(LockResource(handle));
        return std::vector<unsigned char>(data, data + SizeofResource(dll, info));
    }
};

// Reads the words of a plain (not extended) dialog template.
class TemplateReader {
public:
    explicit TemplateReader(const std::vector<unsigned char>& data) : data(data) {}

    // True only once a read has gone past the last byte. Reading exactly up to the last byte
    // leaves offset equal to the size, which is still in range.
    bool AtEnd() const { return offset > data.size(); }
    WORD Word() {
        WORD value = 0;
        // A read past the end yields 0 but still advances offset. A truncated template thus reads
        // zeros and turns AtEnd true instead of reading outside the vector.
        if (offset + 2 <= data.size()) std::memcpy(&value, &data[offset], 2);
        offset += 2;
        return value;
    }
    DWORD Dword() {
        // The low word is read into its own variable first because the order of two Word() calls
        // inside one expression is unspecified. Example: bytes 01 00 FF FF give low 0x0001 and
        // high 0xFFFF, so 0xFFFF0001, the extended-template mark checked below.
        const DWORD low = Word();
        return low | (static_cast<DWORD>(Word()) << 16);
    }
    // A string or an ordinal (0xFFFF then the number, written here as "#number").
    std::string NameOrOrdinal() {
        const WORD first = Word();
        if (first == 0xFFFF) return "#" + std::to_string(Word());
        std::string text;
        // Each UTF-16 word is narrowed to one char by truncation, so only ASCII text compares as
        // written. A first word of 0 gives "", which is how an absent menu or class reads.
        for (WORD c = first; c != 0 && !AtEnd(); c = Word()) text += static_cast<char>(c);
        return text;
    }
    // Rounds offset up to a multiple of 4, where each control item of a plain template starts: 30
    // becomes 32, and 32 stays 32.
    void AlignDword() { offset = (offset + 3) & ~size_t(3); }

private:
    // Only a reference is held, so the vector passed in must outlive the reader.
    const std::vector<unsigned char>& data;
    size_t offset = 0;
};

struct ControlRow {
    WORD id;
    const char* className;
    const char* text;
    DWORD style;  // besides WS_CHILD | WS_VISIBLE
    short x, y, cx, cy;
};

// The predefined classes may be written as ordinals or names; window class names are
// compared without regard to case (the resource compiler may write them in capitals).
std::string ClassName(const std::string& raw) {
    // The ordinals are the predefined class atoms 0x0080, 0x0081, 0x0082 and 0x0085. Any other
    // name, such as msctls_updown32, passes through unchanged and is only lowercased.
    static const std::map<std::string, std::string> ordinals = {
        {"#128", "button"}, {"#129", "edit"}, {"#130", "static"}, {"#133", "combobox"}};
    auto known = ordinals.find(raw);
    std::string name = known != ordinals.end() ? known->second : raw;
    // The cast to unsigned char keeps tolower defined for chars with the high bit set.
    for (char& c : name) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return name;
}

// Style sets shared by the rows below; each row's expected style gets WS_CHILD | WS_VISIBLE added
// in the loop.
constexpr DWORD kLabel = SS_LEFT | SS_CENTERIMAGE | WS_GROUP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kNumber = ES_CENTER | ES_NUMBER | WS_BORDER | WS_TABSTOP;
constexpr DWORD kSpin = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS;
constexpr DWORD kList = CBS_DROPDOWNLIST | CBS_NOINTEGRALHEIGHT | WS_TABSTOP;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;

// The original 28 controls keep their order, ids, texts and styles; the dialog's two columns
// moved the device group to the right and the buttons up (the device list has its 102 units).
const ControlRow kControls[] = {
    {65535, "Button", "Global Settings", BS_GROUPBOX, 6, 8, 184, 46},
    {1000, "Button", "Auto Detect", kCheck, 12, 20, 68, 12},
    {1001, "Static", "", kLabel, 82, 20, 102, 12},
    {65535, "Static", "Decay Rate", kLabel, 10, 36, 68, 12},
    {1002, "Edit", "", kNumber, 82, 36, 38, 14},
    {1003, "msctls_updown32", "Spin1", kSpin, 122, 36, 10, 14},
    {65535, "Button", "HALOSEQ Control Settings", BS_GROUPBOX, 6, 60, 184, 46},
    {1100, "Button", "Enable", kCheck, 12, 73, 68, 12},
    {65535, "Static", "Resume Wait", kLabel, 10, 90, 68, 12},
    {1101, "Edit", "", kNumber, 82, 88, 38, 14},
    {1102, "msctls_updown32", "Spin1", kSpin, 124, 88, 10, 14},
    {65535, "Button", "Device Settings", BS_GROUPBOX, 196, 8, 216, 186},
    {65535, "Static", "Device", kLabel, 202, 21, 67, 12},
    {1200, "ComboBox", "", kList, 272, 22, 102, 119},
    {1201, "Button", "Enable", kCheck, 202, 37, 68, 12},
    {65535, "Static", "Display Number", kLabel, 202, 53, 67, 12},
    {1202, "Edit", "", kNumber, 272, 53, 38, 14},
    {1203, "msctls_updown32", "Spin1", kSpin, 312, 53, 10, 14},
    {65535, "Static", "Processor Number", kLabel, 200, 69, 68, 12},
    {1204, "Edit", "", kNumber, 272, 69, 38, 14},
    {1205, "msctls_updown32", "Spin1", kSpin, 312, 69, 10, 14},
    {65535, "Static", "Attribute", kLabel, 202, 85, 67, 13},
    {1206, "ComboBox", "", kList, 272, 86, 102, 119},
    {65535, "Static", "Channel", kLabel, 200, 101, 68, 14},
    {1207, "ComboBox", "", kList, 272, 102, 102, 119},
    {2000, "Button", "About", kPush, 6, 202, 34, 14},
    {1, "Button", "Apply", kPush, 340, 202, 34, 14},
    {2, "Button", "Cancel", kPush, 378, 202, 34, 14},
    // Added after the original 28: the light test, the slot's band and zone colour, the meter.
    {1208, "Button", "Test", kPush, 378, 21, 28, 14},
    {65535, "Static", "Band", kLabel, 202, 117, 67, 14},
    {1209, "ComboBox", "", kList, 272, 118, 102, 119},
    {65535, "Static", "Zone Colour", kLabel, 202, 133, 67, 14},
    {1210, "ComboBox", "", kList, 272, 134, 102, 119},
    {1211, "Static", "", SS_LEFT | WS_BORDER, 272, 151, 38, 12},
    {1212, "Button", "Choose...", kPush, 314, 150, 60, 14},
    {65535, "Button", "Meter Settings", BS_GROUPBOX, 6, 112, 184, 82},
    {65535, "Static", "Gain", kLabel, 10, 125, 68, 12},
    {1300, "Edit", "", kNumber & ~ES_NUMBER, 82, 124, 38, 14},  // takes a minus sign
    {1301, "msctls_updown32", "Spin1", kSpin, 122, 124, 10, 14},
    {65535, "Static", "dB", kLabel, 136, 125, 24, 12},
    {1302, "Button", "Auto Gain", kCheck, 12, 141, 68, 12},
    {65535, "Static", "Response", kLabel, 10, 157, 68, 12},
    {1303, "ComboBox", "", kList, 82, 158, 102, 119},
    {65535, "Static", "Delay", kLabel, 10, 173, 68, 12},
    {1304, "Edit", "", kNumber, 82, 172, 38, 14},
    {1305, "msctls_updown32", "Spin1", kSpin, 122, 172, 10, 14},
    {65535, "Static", "ms", kLabel, 136, 173, 24, 12},
};

TEST_F(PluginResources, SettingsDialogTemplateMatchesItsLayout) {
    const std::vector<unsigned char> data = Resource(RT_DIALOG, MAKEINTRESOURCEA(IDD_SETTINGS));
    ASSERT_FALSE(data.empty());
    TemplateReader reader(data);

    // A plain template starts with its style; an extended one with 1, 0xFFFF.
    const DWORD style = reader.Dword();
    // An extended template has another layout, so the test stops here rather than reading every
    // later field wrongly.
    ASSERT_NE(style, 0xFFFF0001u) << "extended template";
    EXPECT_EQ(style, static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFOREGROUND |
                                        DS_CENTER | DS_SETFONT));
    EXPECT_EQ(reader.Dword(), 0u) << "extended style";
    const WORD count = reader.Word();
    // A fatal check, so the loop below never expects more control items than the template holds.
    ASSERT_EQ(count, std::size(kControls));
    // Word() values are stored as short so that a negative coordinate would compare as a signed
    // number.
    const short x = reader.Word(), y = reader.Word(), cx = reader.Word(), cy = reader.Word();
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(cx, 418);  // 198 x 246 in one column before the meter's settings
    EXPECT_EQ(cy, 222);
    EXPECT_EQ(reader.NameOrOrdinal(), "") << "menu";
    EXPECT_EQ(reader.NameOrOrdinal(), "") << "class";
    EXPECT_EQ(reader.NameOrOrdinal(), "Glowmeter") << "caption";
    // The point size and font name are present only because DS_SETFONT is in the style checked
    // above.
    EXPECT_EQ(reader.Word(), 8) << "point size";
    EXPECT_EQ(reader.NameOrOrdinal(), "Verdana");

    for (const ControlRow& row : kControls) {
        // The pointer difference gives a 1-based position, e.g. the first row traces as "control 1
        // Global Settings".
        SCOPED_TRACE(std::string("control ") + std::to_string(&row - kControls + 1) + " " + row.text);
        reader.AlignDword();
        EXPECT_EQ(reader.Dword(), row.style | WS_CHILD | WS_VISIBLE) << "style";
        EXPECT_EQ(reader.Dword(), 0u) << "extended style";
        const short cx0 = reader.Word(), cy0 = reader.Word(), cw = reader.Word(), ch = reader.Word();
        EXPECT_EQ(cx0, row.x);
        EXPECT_EQ(cy0, row.y);
        EXPECT_EQ(cw, row.cx);
        EXPECT_EQ(ch, row.cy);
        EXPECT_EQ(reader.Word(), row.id);
        // Both sides are normalised, so "#128" read from the file equals the row's "Button".
        EXPECT_EQ(ClassName(reader.NameOrOrdinal()), ClassName(row.className));
        EXPECT_EQ(reader.NameOrOrdinal(), row.text);
        // A zero word means no creation data follows, so the next item starts at the following
        // DWORD boundary.
        EXPECT_EQ(reader.Word(), 0) << "creation data";
        // Fails as soon as a read has run past the data, so a short template stops the loop
        // instead of adding a mismatch for every later row.
        ASSERT_FALSE(reader.AtEnd());
    }
}

// The attributes of each assemblyIdentity element, in document order.
std::vector<std::map<std::string, std::string>> AssemblyIdentities(const std::string& xml) {
    // Scans the text and does not parse XML. Each element runs to its next "/>", and each
    // attribute is found by =" with its name taken after the last whitespace before it. For
    // example, name="vis_glowmeter" gives the key name with the value vis_glowmeter.
    std::vector<std::map<std::string, std::string>> result;
    for (size_t at = xml.find("<assemblyIdentity"); at != std::string::npos;
         at = xml.find("<assemblyIdentity", at + 1)) {
        // If no "/>" follows, find returns npos, and substr then takes the rest of the text.
        const std::string element = xml.substr(at, xml.find("/>", at) - at);
        std::map<std::string, std::string> attributes;
        for (size_t eq = element.find("=\""); eq != std::string::npos; eq = element.find("=\"", eq + 2)) {
            size_t nameStart = element.find_last_of(" \t\r\n", eq) + 1;
            const size_t valueEnd = element.find('"', eq + 2);
            attributes[element.substr(nameStart, eq - nameStart)] = element.substr(eq + 2, valueEnd - eq - 2);
        }
        result.push_back(attributes);
    }
    return result;
}

TEST_F(PluginResources, ManifestNamesThePluginAndCommonControlsSix) {
    // 24 is the numeric resource type RT_MANIFEST.
    const std::vector<unsigned char> data = Resource(MAKEINTRESOURCEA(24), MAKEINTRESOURCEA(1));
    ASSERT_FALSE(data.empty());
    const std::string xml(data.begin(), data.end());
    // This test program is the 64-bit build, whose manifest names its own architecture.
    const std::string arch = sizeof(void*) == 8 ? "amd64" : "X86";

    // The build's version, as four dotted numbers.
    const unsigned numbers[] = {GLOWMETER_VERSION_NUMBERS};
    std::string version;
    for (unsigned n : numbers) version += (version.empty() ? "" : ".") + std::to_string(n);

    const auto identities = AssemblyIdentities(xml);
    // Exactly two identities are expected: the plugin's own and the one inside its dependency.
    ASSERT_EQ(identities.size(), 2u);
    const std::map<std::string, std::string> plugin = {
        {"name", "vis_glowmeter"}, {"version", version}, {"processorArchitecture", arch}, {"type", "win32"}};
    const std::map<std::string, std::string> controls = {{"type", "win32"},
                                                         {"name", "Microsoft.Windows.Common-Controls"},
                                                         {"version", "6.0.0.0"},
                                                         {"processorArchitecture", arch},
                                                         {"publicKeyToken", "6595b64144ccf1df"},
                                                         {"language", "*"}};
    // The maps are compared whole, so an extra or missing attribute fails, while the attributes'
    // order in the XML does not matter.
    EXPECT_EQ(identities[0], plugin);
    EXPECT_EQ(identities[1], controls);
    EXPECT_NE(xml.find("<description>Glowmeter contributors</description>"), std::string::npos);
    // Places the controls' identity after the dependentAssembly opening tag. A missing tag gives
    // npos on the left, so the comparison fails.
    EXPECT_LT(xml.find("<dependentAssembly>"), xml.find("Microsoft.Windows.Common-Controls"));
}

}  // namespace
