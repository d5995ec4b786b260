// The settings file. Load and save are not symmetric on purpose: "Debug" is a switch for
// diagnosis that only a hand edit of the file turns on, so the load reads it and the save
// never writes it (the user's line stays as typed); "AutoDetect" is the dialog's choice for
// as long as the plug-in stays loaded, so the save writes it and the load leaves the choice in
// memory alone (a fresh load starts with it off, whatever the file says).
//
// Which keys there are, and each one's default, range and use: settings/SettingsKeys.cpp.
//
// The file is read and written with the wide profile functions on its wide path rather than
// through INIFILE, whose paths are 8-bit: the plug-in's folder may be named outside the ANSI
// code page. The load reads each number with the profile's own integer rule (defaults for
// what is missing, negative numbers kept as their 32-bit pattern), which is what the keys'
// ranges are forced on.
#include "settings/ConfigFile.h"

#include "settings/SettingsFileWriter.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsPath.h"

namespace {

// Section and key names are the table's own, short and ASCII; a text value is at most as long
// as its field.
constexpr size_t kNameSize = 64;
constexpr size_t kTextSize = kLongestKeyText;

// The table's 8-bit ASCII names and texts as the wide profile functions take them.
void Widen(const char* text, wchar_t* wide, size_t size) {
    size_t i = 0;
    for (; i + 1 < size && text[i]; ++i) wide[i] = static_cast<unsigned char>(text[i]);
    wide[i] = L'\0';
}

// A text read from the file into an 8-bit field: what is not ASCII becomes '?'.
void Narrow(const wchar_t* wide, char* text, size_t size) {
    size_t i = 0;
    for (; i + 1 < size && wide[i]; ++i) text[i] = wide[i] < 0x80 ? static_cast<char>(wide[i]) : '?';
    text[i] = '\0';
}

// The section and the key of one field of `key`, wide.
struct WideNames {
    WideNames(const SettingKey& key, int slot) {
        char narrow[kNameSize];
        KeySection(key, slot, narrow, sizeof narrow);
        Widen(narrow, section, kNameSize);
        Widen(key.name, name, kNameSize);
    }
    wchar_t section[kNameSize];
    wchar_t name[kNameSize];
};

// Holds the file open for reading while its keys are read, so that nobody can lock it in
// between. An existing file that can't be read must not pass for a missing one: its keys
// would read as defaults, and the next Apply would save those over the user's lights.
class ReadHold {
public:
    explicit ReadHold(const wchar_t* path) {
        const DWORD attributes = GetFileAttributesW(path);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
        file_ = CreateFileW(path, GENERIC_READ, kSettingsFileSharing, nullptr, OPEN_EXISTING, 0, nullptr);
        const DWORD error = file_ == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
        readable_ = error == ERROR_SUCCESS || error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    }
    ~ReadHold() {
        if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    }
    ReadHold(const ReadHold&) = delete;
    ReadHold& operator=(const ReadHold&) = delete;
    // Readable, or missing (then every key has its default).
    bool Readable() const { return readable_; }

private:
    HANDLE file_ = INVALID_HANDLE_VALUE;
    bool readable_ = false;
};

// Every key the load reads, with its default where the file has none, its range forced.
void ReadKey(const wchar_t* file, const SettingKey& key, int slot, PLUGINCFG& cfg) {
    const WideNames names(key, slot);
    if (key.type == KeyType::kText) {
        wchar_t fallback[kTextSize];
        wchar_t value[kTextSize];
        Widen(key.fallbackText, fallback, kTextSize);
        GetPrivateProfileStringW(names.section, names.name, fallback, value, kTextSize, file);
        char text[kTextSize];
        Narrow(value, text, sizeof text);
        SetKeyText(cfg, key, slot, ForcedText(key, text));
        return;
    }
    const UINT value = GetPrivateProfileIntW(names.section, names.name, static_cast<INT>(KeyDefault(key, slot)), file);
    SetKeyNumber(cfg, key, slot, ForcedIntoRange(key, value));
}

void ReadKeys(const wchar_t* file, PLUGINCFG& cfg) {
    for (const SettingKey& key : kSettingKeys) {
        if (!(key.use & kKeyLoaded)) continue;
        for (int slot = 0; slot < KeyInstances(key); ++slot) ReadKey(file, key, slot, cfg);
    }
}

// The value as it stands, no range forced. An optional key at its default leaves the file
// without its line.
void WriteKey(SettingsFileWriter& file, const SettingKey& key, int slot, const PLUGINCFG& cfg) {
    const WideNames names(key, slot);
    if ((key.use & kKeyOptional) && HoldsDefault(cfg, key, slot)) {
        file.Remove(names.section, names.name);
        return;
    }
    wchar_t value[kTextSize];
    if (key.type == KeyType::kText) {
        Widen(KeyText(cfg, key, slot), value, kTextSize);
    } else {
        char text[kNumberTextSize];
        FormatKeyNumber(key, KeyNumber(cfg, key, slot), text, sizeof text);
        Widen(text, value, kTextSize);
    }
    file.Write(names.section, names.name, value);
}

// The keys in the order of a new file: the global keys, then slot by slot.
void WriteKeys(SettingsFileWriter& file, const PLUGINCFG& cfg) {
    for (const SettingKey& key : kSettingKeys)
        if ((key.use & kKeySaved) && !IsSlotKey(key)) WriteKey(file, key, 0, cfg);
    for (int slot = 0; slot < kDeviceSlots; ++slot)
        for (const SettingKey& key : kSettingKeys)
            if ((key.use & kKeySaved) && IsSlotKey(key)) WriteKey(file, key, slot, cfg);
}

}  // namespace

int LoadConfig(winampVisModule* module, PLUGINCFG& cfg) {
    wchar_t path[kSettingsPathSize];
    if (!SettingsFilePath(module, path)) return 0;
    const ReadHold hold(path);
    if (!hold.Readable()) return 0;
    ReadKeys(path, cfg);
    return 1;
}

int SaveConfig(winampVisModule* module, const PLUGINCFG& cfg) {
    wchar_t path[kSettingsPathSize];
    if (!SettingsFilePath(module, path)) return 0;
    SettingsFileWriter file(path);
    if (!file.Begin()) return 0;
    WriteKeys(file, cfg);
    return file.Commit() ? 1 : 0;
}
