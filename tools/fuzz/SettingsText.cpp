#include "tools/fuzz/SettingsText.h"

#include <string>
#include <vector>

#include "settings/SettingsKeys.h"

namespace fuzz {

namespace {

constexpr size_t kLongestSectionName = 30000;

const char* const kSections[] = {"GLOBAL",  "HALOSEQ", "DEVICE0", "DEVICE1", "DEVICE2", "DEVICE3",
                                 "DEVICE4", "DEVICE5", "DEVICE6", "DEVICE7", "DEVICE8", "device0",
                                 "DEVICE-1", " DEVICE1", "DEVICE01", "", "GLOBAL ]"};
// Names beside the plug-in's own keys (settings/SettingsKeys.h): other cases and spaces, a
// name it never reads, none.
const char* const kOddKeys[] = {"enable", " GPU", "Channel ", "Name", "", "="};
const char* const kOddValues[] = {
    "",          " ",           "-1",         "-2147483648", "2147483647", "2147483648", "4294967295",
    "4294967296", "99999999999999999999", "0x10", "0xFFFFFFFF", "010", "+3", "3abc", "abc", "1e3",
    "  2  ",     "\"1\"",        "1;comment",  "\t1", "0x", "-", "--1", "1.5",
};
const char* const kLineEnds[] = {"\r\n", "\n", "\r", "\r\n"};

std::string Number(int value) { return std::to_string(value); }

// A key name: mostly one of the plug-in's own, else an odd one.
std::string KeyName(Random& random) {
    if (random.Percent(25)) return random.Pick(kOddKeys);
    return random.Pick(kSettingKeys).name;
}

std::string OddValue(Random& random) {
    switch (random.Below(5)) {
        case 0: return random.Pick(kOddValues);
        case 1: return std::string(random.Between(1, 5000), static_cast<char>('0' + random.Below(10)));
        case 2: return random.Bytes(random.Below(40));
        case 3: return Number(random.Between(-1000, 1000));
        default: return Number(static_cast<int>(random.Next()));
    }
}

std::string KeyLine(const std::string& key, const std::string& value, Random& random) {
    static const char* const kEquals[] = {"=", " = ", "=", "= ", " ="};
    return key + random.Pick(kEquals) + value;
}

// The keys of one slot, naming a light of the machine most of the time.
std::vector<std::string> SlotLines(Random& random, const Machine& machine) {
    const uint32_t display = random.Percent(90) ? random.Below(static_cast<uint32_t>(machine.DisplayCount()))
                                                : random.Below(10);
    const int on = machine.GpusOn(display);
    const uint32_t gpu = on > 0 && random.Percent(85) ? random.Below(static_cast<uint32_t>(on)) : random.Below(10);
    std::vector<std::string> lines = {
        KeyLine("Enable", Number(random.Percent(70) ? 1 : random.Between(0, 2)), random),
        KeyLine("Display", Number(static_cast<int>(display)), random),
        KeyLine("Attribute", Number(random.Percent(95) ? random.Between(0, 2) : random.Between(-1, 5)), random),
        KeyLine("Channel", Number(random.Percent(90) ? random.Between(0, 3) : random.Between(-2, 9)), random),
    };
    // A slot's GPU defaults to its number: leave the key out now and then.
    if (random.Percent(90)) lines.push_back(KeyLine("GPU", Number(static_cast<int>(gpu)), random));
    return lines;
}

struct Section {
    std::string name;
    std::vector<std::string> lines;
};

std::vector<Section> GoodSections(Random& random, const Machine& machine, const SettingsChoice& choice) {
    std::vector<Section> sections;
    Section global{"GLOBAL", {KeyLine("Decay", Number(random.Between(0, 9)), random),
                              KeyLine("AutoDetect", Number(random.Between(0, 1)), random)}};
    if (choice.debugAlways || (choice.debug && random.Percent(20))) global.lines.push_back("Debug=1");
    sections.push_back(global);
    sections.push_back({"HALOSEQ", {KeyLine("Enable", Number(random.Between(0, 1)), random),
                                    KeyLine("Wait", Number(random.Between(0, 70)), random)}});
    for (int i = 0; i < kDeviceSlots; ++i) {
        if (random.Percent(10)) continue;
        sections.push_back({"DEVICE" + Number(i), SlotLines(random, machine)});
    }
    return sections;
}

std::string Join(const std::vector<Section>& sections, Random& random) {
    const std::string end = random.Pick(kLineEnds);
    std::string text;
    if (random.Percent(10)) text += "; Glowmeter settings" + end;
    for (const Section& section : sections) {
        text += "[" + section.name + "]" + end;
        for (const std::string& line : section.lines) text += line + end;
        if (random.Percent(20)) text += end;
    }
    // Now and then no line end after the last line.
    if (random.Percent(20) && text.size() >= end.size()) text.resize(text.size() - end.size());
    return text;
}

// The bad things a file may hold, put into good sections.
void Spoil(std::vector<Section>& sections, Random& random, const SettingsChoice& choice) {
    const int spoils = random.Between(1, 6);
    for (int n = 0; n < spoils; ++n) {
        Section& section = sections[random.Below(static_cast<uint32_t>(sections.size()))];
        switch (random.Below(7)) {
            case 0: {  // an odd value for a known key, maybe a second time
                std::string key = KeyName(random);
                if (key == "Debug" && !choice.debug) key = "Enable";
                section.lines.push_back(KeyLine(key, OddValue(random), random));
                break;
            }
            case 1:  // a section once more, with other values
                sections.push_back({section.name, section.lines});
                std::swap(sections.back().lines.front(), sections.back().lines.back());
                break;
            case 2:  // a section of an odd name
                sections.push_back({random.Pick(kSections), {KeyLine("Enable", "1", random)}});
                if (!choice.debug && sections.back().name == "GLOBAL") sections.back().name = "HALOSEQ";
                break;
            case 3:  // a long line
                section.lines.push_back(KeyLine("Channel", std::string(random.Between(300, 70000), '1'), random));
                break;
            case 4:  // a long section name (within what the platform reads)
                sections.push_back({std::string(random.Between(256, static_cast<int>(kLongestSectionName)), 'D'), {"Enable=1"}});
                break;
            case 5:  // binary bytes in a line
                section.lines.push_back(random.Bytes(random.Below(200)));
                break;
            default:  // a line without '='
                section.lines.push_back(random.Percent(50) ? "Enable" : "[DEVICE");
                break;
        }
    }
}

// Flips, inserts and removes bytes of a text.
std::string Mutate(std::string text, Random& random) {
    const int edits = random.Between(1, 12);
    for (int n = 0; n < edits && !text.empty(); ++n) {
        const size_t at = random.Below(static_cast<uint32_t>(text.size()));
        switch (random.Below(3)) {
            case 0: text[at] = static_cast<char>(random.Next() & 0xFF); break;
            case 1: text.insert(at, random.Bytes(random.Between(1, 8))); break;
            default: text.erase(at, random.Between(1, 16)); break;
        }
    }
    return text;
}

// A text as UTF-16 (little-endian, with its mark): the profile reader takes such files too.
std::string Utf16(const std::string& text) {
    std::string wide = "\xFF\xFE";
    for (char c : text) {
        wide += c;
        wide += '\0';
    }
    return wide;
}

// Whether "debug" shows anywhere in the bytes, in any case (keys are matched so), in one-byte
// or in UTF-16 text.
bool NamesDebug(const std::string& bytes) {
    std::string folded;
    for (char c : bytes)
        if (c != '\0') folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return folded.find("debug") != std::string::npos;
}

}  // namespace

SettingsFile GoodSettings(Random& random, const Machine& machine, const SettingsChoice& choice) {
    SettingsFile file;
    file.bytes = Join(GoodSections(random, machine, choice), random);
    return file;
}

SettingsFile AnySettings(Random& random, const Machine& machine, const SettingsChoice& choice) {
    SettingsFile file;
    const uint32_t kind = random.Below(100);
    if (kind < 3) {
        file.kind = SettingsFile::Kind::kMissing;
    } else if (kind < 6) {
        file.kind = SettingsFile::Kind::kFolder;
    } else if (kind < 9) {
        file = GoodSettings(random, machine, choice);
        file.kind = SettingsFile::Kind::kLocked;
    } else if (kind < 12) {
        file.bytes = "";  // an empty file
    } else if (kind < 40) {
        file = GoodSettings(random, machine, choice);
    } else {
        std::vector<Section> sections = GoodSections(random, machine, choice);
        Spoil(sections, random, choice);
        file.bytes = Join(sections, random);
        if (random.Percent(25)) file.bytes = Mutate(file.bytes, random);
        if (random.Percent(5)) file.bytes = "\xEF\xBB\xBF" + file.bytes;
        else if (random.Percent(5)) file.bytes = Utf16(file.bytes);
    }
    // A file that may not switch the diagnostic path on never names it, mutations included.
    if (!choice.debug && NamesDebug(file.bytes)) file = GoodSettings(random, machine, choice);
    return file;
}

}  // namespace fuzz
