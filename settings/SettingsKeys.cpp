/*
 * Holds the one table of settings keys and the helpers that reach, default, clamp, format and copy
 * a key's field. Each row is built by Number, Ranged or Text, which fill SettingKey's fields in
 * their declared order, and a compile-time check proves every row stands at its id's index, fits
 * its record and keeps global rows before slot rows. KeyField picks the record (the config itself,
 * Devices[slot] or DeviceMeters[slot]) and adds the row's offset; the number and text accessors,
 * HoldsDefault and CopyKeys all reach fields through it. Numbers move as raw 32-bit patterns, and
 * the key's type decides only how they are compared, clamped and formatted.
 */
#include "settings/SettingsKeys.h"

#include <cstdio>
#include <cstring>

#include "meter/MeterSettings.h"
#include "meter/ZoneColour.h"

namespace {

// The use of a key the load reads, the save writes and the dialog has a control for.
constexpr unsigned kLoadedSavedEdited = kKeyLoaded | kKeySaved | kKeyEdited;

// A number key without a range forced on load.
constexpr SettingKey Number(SettingId id, KeyScope scope, const char* section, const char* name, KeyType type, size_t offset,
                            int64_t fallback, unsigned use) {
    // A number's field is always 4 bytes; with ranged false the low and high bounds are never
    // consulted, and acceptsText keeps its null default.
    return {id, scope, section, name, type, offset, 4, fallback, "", false, 0, 0, use};
}

// A number key that the load forces into low..high.
constexpr SettingKey Ranged(SettingId id, KeyScope scope, const char* section, const char* name, KeyType type, size_t offset,
                            int64_t fallback, int64_t low, int64_t high, unsigned use) {
    return {id, scope, section, name, type, offset, 4, fallback, "", true, low, high, use};
}

// A text key whose check refuses what it can't use; its default is the empty text.
constexpr SettingKey Text(SettingId id, KeyScope scope, const char* section, const char* name, size_t offset, size_t size,
                          bool (*accepts)(const char*), unsigned use) {
    // The numeric fallback 0 is unused for a text; the check given here is what lets ForcedText
    // swap a refused text for the empty default.
    return {id, scope, section, name, KeyType::kText, offset, size, 0, "", false, 0, 0, use, accepts};
}

// The zone colour key takes what the meter reads as a colour: "", "RRGGBB" or "level".
bool IsZoneColour(const char* text) {
    // The parsed colour is a scratch value: only whether parsing succeeded matters here.
    ZoneColour colour;
    return ParseZoneColour(text, &colour);
}

// The meter's keys: a file without them gives the meter as it always was, and a save keeps
// them out of such a file while they hold their defaults.
constexpr unsigned kMeterKey = kLoadedSavedEdited | kKeyOptional;

// Short aliases so each table row stays readable on its two lines.
constexpr KeyScope kGlobal = KeyScope::kGlobal;
constexpr KeyScope kSlot = KeyScope::kSlot;
constexpr KeyScope kSlotMeter = KeyScope::kSlotMeter;
constexpr KeyType kSigned = KeyType::kSigned;
constexpr KeyType kUnsigned = KeyType::kUnsigned;

}  // namespace

// Rows are positional and must follow SettingId's order, since the static check below demands each
// row's id equal its index.
constexpr SettingKey kSettingKeys[kSettingKeyCount] = {
    // id, scope, section, name, type; field, default, (range low, high,) use
    Number(SettingId::kDebug, kGlobal, "GLOBAL", "Debug", kSigned,
           offsetof(PLUGINCFG, Debug), 0, kKeyLoaded),
    Number(SettingId::kAutoDetect, kGlobal, "GLOBAL", "AutoDetect", kSigned,
           offsetof(PLUGINCFG, AutoDetect), 0, kKeySaved | kKeyEdited),
    Ranged(SettingId::kDecay, kGlobal, "GLOBAL", "Decay", kUnsigned,
           offsetof(PLUGINCFG, Decay), 4, 1, 8, kLoadedSavedEdited),
    // The shortest gap between two zone sets of a GPU (boards ignore sets that come faster):
    // read but never written, like Debug, a hand edit for a board that needs another gap.
    Ranged(SettingId::kZoneGap, kGlobal, "GLOBAL", "ZoneGap", kUnsigned,
           offsetof(PLUGINCFG, ZoneGap), kBoardZoneGapMs, 0, 1000, kKeyLoaded),
    Number(SettingId::kPlayerEnable, kGlobal, "HALOSEQ", "Enable", kSigned,
           offsetof(PLUGINCFG, PlayerEnable), 1, kLoadedSavedEdited),
    Ranged(SettingId::kPlayerWait, kGlobal, "HALOSEQ", "Wait", kUnsigned,
           offsetof(PLUGINCFG, PlayerWait), 10, 5, 60, kLoadedSavedEdited),
    Ranged(SettingId::kGain, kGlobal, "GLOBAL", "Gain", kSigned,
           offsetof(PLUGINCFG, Gain), 0, kGainDbMin, kGainDbMax, kMeterKey),
    Ranged(SettingId::kAutoGain, kGlobal, "GLOBAL", "AutoGain", kSigned,
           offsetof(PLUGINCFG, AutoGain), 0, 0, 1, kMeterKey),
    Ranged(SettingId::kResponse, kGlobal, "GLOBAL", "Response", kSigned,
           offsetof(PLUGINCFG, Response), kResponseOriginal, kResponseOriginal, kResponsePeak, kMeterKey),
    Ranged(SettingId::kDelay, kGlobal, "GLOBAL", "Delay", kSigned,
           offsetof(PLUGINCFG, Delay), 0, 0, kDelayMsMax, kMeterKey),
    Number(SettingId::kSlotEnable, kSlot, "DEVICE", "Enable", kSigned,
           offsetof(DEVICECFG, Enable), 0, kLoadedSavedEdited),
    Number(SettingId::kSlotDisplay, kSlot, "DEVICE", "Display", kUnsigned,
           offsetof(DEVICECFG, Display), 0, kLoadedSavedEdited),
    Number(SettingId::kSlotGpu, kSlot, "DEVICE", "GPU", kUnsigned,
           offsetof(DEVICECFG, GPU), kDefaultIsSlotNumber, kLoadedSavedEdited),
    Number(SettingId::kSlotAttribute, kSlot, "DEVICE", "Attribute", kSigned,
           offsetof(DEVICECFG, Attribute), 0, kLoadedSavedEdited),
    Number(SettingId::kSlotChannel, kSlot, "DEVICE", "Channel", kSigned,
           offsetof(DEVICECFG, Channel), 0, kLoadedSavedEdited),
    Ranged(SettingId::kSlotBand, kSlotMeter, "DEVICE", "Band", kSigned,
           offsetof(DEVICEMETER, Band), kBandAll, kBandAll, kBandTreble, kMeterKey),
    Text(SettingId::kSlotColour, kSlotMeter, "DEVICE", "Colour",
         offsetof(DEVICEMETER, Colour), sizeof(DEVICEMETER::Colour), IsZoneColour, kMeterKey),
};

namespace {

// Each row stands at its id's place, every field lies inside its record, a number's field is
// 32 bits, a text's holds at least its terminator, and the global keys come before the slot
// keys (the order of a new file).
constexpr bool RowsFitTheirRecords() {
    // Set at the first slot row; any global row after it fails the check.
    bool slotKeysBegun = false;
    for (int i = 0; i < kSettingKeyCount; ++i) {
        const SettingKey& key = kSettingKeys[i];
        if (static_cast<int>(key.id) != i) return false;
        const size_t record = key.scope == KeyScope::kGlobal ? sizeof(PLUGINCFG)
                              : key.scope == KeyScope::kSlot ? sizeof(DEVICECFG)
                                                             : sizeof(DEVICEMETER);
        if (key.offset + key.size > record) return false;
        // A text field holds 1 to kLongestKeyText (256) bytes; a number field must be exactly 4,
        // the size KeyNumber and SetKeyNumber copy.
        if (key.type == KeyType::kText ? key.size < 1 || key.size > kLongestKeyText : key.size != 4) return false;
        if (IsSlotKey(key)) slotKeysBegun = true;
        if (!IsSlotKey(key) && slotKeysBegun) return false;
    }
    return true;
}
// Evaluated at compile time, so a misplaced or oversized row stops the build instead of corrupting
// memory at run time.
static_assert(RowsFitTheirRecords(), "a row of the settings keys does not fit its record or stands out of order");

}  // namespace

void* KeyField(PLUGINCFG& cfg, const SettingKey& key, int slot) {
    // The slot indexes the arrays without a check: callers keep it within 0..kDeviceSlots-1 for
    // slot keys; for a global key it is ignored.
    unsigned char* record = key.scope == KeyScope::kGlobal ? reinterpret_cast<unsigned char*>(&cfg)
                            : key.scope == KeyScope::kSlot ? reinterpret_cast<unsigned char*>(&cfg.Devices[slot])
                                                           : reinterpret_cast<unsigned char*>(&cfg.DeviceMeters[slot]);
    return record + key.offset;
}

const void* KeyField(const PLUGINCFG& cfg, const SettingKey& key, int slot) {
    // Reuses the non-const overload, which only computes an address and writes nothing.
    return KeyField(const_cast<PLUGINCFG&>(cfg), key, slot);
}

uint32_t KeyNumber(const PLUGINCFG& cfg, const SettingKey& key, int slot) {
    uint32_t value;
    // memcpy reads a signed or unsigned field alike as its bit pattern, without assuming the
    // field's declared type.
    std::memcpy(&value, KeyField(cfg, key, slot), sizeof value);
    return value;
}

void SetKeyNumber(PLUGINCFG& cfg, const SettingKey& key, int slot, uint32_t value) {
    std::memcpy(KeyField(cfg, key, slot), &value, sizeof value);
}

const char* KeyText(const PLUGINCFG& cfg, const SettingKey& key, int slot) {
    return static_cast<const char*>(KeyField(cfg, key, slot));
}

void SetKeyText(PLUGINCFG& cfg, const SettingKey& key, int slot, const char* text) {
    char* field = static_cast<char*>(KeyField(cfg, key, slot));
    size_t i = 0;
    // Copies at most size-1 characters so the terminator always fits: with size 8, "ABCDEFGHIJ" is
    // stored as "ABCDEFG".
    for (; i + 1 < key.size && text[i]; ++i) field[i] = text[i];
    field[i] = '\0';
}

uint32_t KeyDefault(const SettingKey& key, int slot) {
    // The INT64_MIN marker gives the slot number (GPU of slot 3 defaults to 3); any other default
    // is cut to 32 bits, so -6 becomes 0xFFFFFFFA.
    return static_cast<uint32_t>(key.fallback == kDefaultIsSlotNumber ? slot : key.fallback);
}

uint32_t ForcedIntoRange(const SettingKey& key, uint32_t value) {
    if (!key.ranged) return value;
    if (key.type == KeyType::kSigned) {
        // The pattern is read as int32 first, so 0xFFFFFFFF counts as -1 against a signed range.
        const int64_t signedValue = static_cast<int32_t>(value);
        if (signedValue < key.low) return static_cast<uint32_t>(key.low);
        if (signedValue > key.high) return static_cast<uint32_t>(key.high);
        return value;
    }
    // An unsigned key compares the raw value: a file's -1 arrives as 4294967295, above Decay's 8,
    // and becomes 8; a Decay of 0 becomes 1.
    if (value < key.low) return static_cast<uint32_t>(key.low);
    if (value > key.high) return static_cast<uint32_t>(key.high);
    return value;
}

const char* ForcedText(const SettingKey& key, const char* text) {
    // Without a check any text is taken as it stands.
    return !key.acceptsText || key.acceptsText(text) ? text : key.fallbackText;
}

bool HoldsDefault(const PLUGINCFG& cfg, const SettingKey& key, int slot) {
    // Numbers compare as 32-bit patterns, the same form KeyDefault returns, so a negative default
    // matches its own stored value.
    if (key.type == KeyType::kText) return std::strcmp(KeyText(cfg, key, slot), key.fallbackText) == 0;
    return KeyNumber(cfg, key, slot) == KeyDefault(key, slot);
}

void KeySection(const SettingKey& key, int slot, char* section, size_t size) {
    // A slot key's section is the stem plus the slot in decimal ("DEVICE" and 5 give "DEVICE5");
    // snprintf cuts it to size.
    if (IsSlotKey(key))
        std::snprintf(section, size, "%s%d", key.section, slot);
    else
        std::snprintf(section, size, "%s", key.section);
}

void FormatKeyNumber(const SettingKey& key, uint32_t value, char* text, size_t size) {
    // Signed values print through int32, so 0xFFFFFFFF is written "-1"; the longest text,
    // "-2147483648", needs 11 characters plus NUL, hence kNumberTextSize 12.
    if (key.type == KeyType::kSigned)
        std::snprintf(text, size, "%d", static_cast<int>(static_cast<int32_t>(value)));
    else
        std::snprintf(text, size, "%u", static_cast<unsigned>(value));
}

void CopyKeys(PLUGINCFG& to, const PLUGINCFG& from, unsigned use) {
    for (const SettingKey& key : kSettingKeys) {
        // A key is copied when any of its use bits meets `use`: kKeySaved copies AutoDetect but
        // not Debug.
        if (!(key.use & use)) continue;
        // key.size bytes per instance, so a text field is copied whole, bytes after its terminator
        // included.
        for (int slot = 0; slot < KeyInstances(key); ++slot)
            std::memcpy(KeyField(to, key, slot), KeyField(from, key, slot), key.size);
    }
}

void CopySlotNames(PLUGINCFG& to, const PLUGINCFG& from) {
    // Each slot's name is copied as its full kSlotNameSize bytes.
    for (int i = 0; i < kDeviceSlots; ++i) std::memcpy(to.Devices[i].Name, from.Devices[i].Name, kSlotNameSize);
}
