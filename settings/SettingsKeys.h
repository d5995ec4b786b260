#pragma once
// The keys of the settings file, one row each (settings/SettingsKeys.cpp): where a key lives
// (its section), which field of the settings record it fills, how its value is written, its
// default, the range the load forces it into, and who uses it (the load, the save, the
// dialog). The load and the save of the file, the copies of settings between the dialog and
// the run, and the tests' settings writer all work from this one table, so a key is added
// here and nowhere else (docs/DESIGN.md, "How to add a setting").
//
// Plain data and arithmetic, free of the platform's headers.
#include <cstddef>
#include <cstdint>

#include "settings/PluginCfg.h"

// Where a key's field lives: in the record itself, or in each device slot (DEVICECFG), or in
// each slot's meter choices beside it (DEVICEMETER). A slot's section is the key's section
// name followed by the slot's number ("DEVICE0" .. "DEVICE7"), whichever record holds it.
enum class KeyScope { kGlobal, kSlot, kSlotMeter };

// How a key's value is stored: a 32-bit number written signed ("%d") or unsigned ("%u"), or
// a text written as it stands (an 8-bit, NUL-terminated field of the record).
enum class KeyType { kSigned, kUnsigned, kText };

// Who uses a key. The load and the save are not symmetric for every key: "Debug" is read but
// never written (a switch only a hand edit sets), "AutoDetect" written but never read (the
// dialog's choice lasts as long as the plug-in stays loaded).
enum KeyUse : unsigned {
    kKeyLoaded = 1u,  // the load reads it (and forces its range)
    kKeySaved = 2u,   // the save writes it
    kKeyEdited = 4u,  // the settings dialog has a control for it
    // The save writes it only while it differs from its default, and otherwise takes its line
    // out: a file that never set the key keeps its lines byte for byte, and a version that
    // knows no such key reads the file as it always did.
    kKeyOptional = 8u,
};

// The largest field a text key may have, its terminator included.
constexpr size_t kLongestKeyText = 256;

// The default of a slot key that is the slot's own number (GPU: slot 3 defaults to GPU 3).
constexpr int64_t kDefaultIsSlotNumber = INT64_MIN;

// The keys by name, in the table's order (a row's id is its index): the order a save writes
// them, the global keys first, then each slot's keys.
enum class SettingId : int {
    kDebug,
    kAutoDetect,
    kDecay,
    kZoneGap,
    kPlayerEnable,
    kPlayerWait,
    kGain,
    kAutoGain,
    kResponse,
    kDelay,
    kSlotEnable,
    kSlotDisplay,
    kSlotGpu,
    kSlotAttribute,
    kSlotChannel,
    kSlotBand,
    kSlotColour,
    kCount
};

struct SettingKey {
    SettingId id;
    KeyScope scope;
    const char* section;  // "GLOBAL", "HALOSEQ"; for a slot key the stem of "DEVICEn"
    const char* name;
    KeyType type;
    size_t offset;         // of the field in PLUGINCFG (global), DEVICECFG (slot) or DEVICEMETER
    size_t size;           // of the field: 4 for a number, the buffer of a text
    int64_t fallback;      // a number's default, or kDefaultIsSlotNumber
    const char* fallbackText;  // a text's default
    bool ranged;           // the load forces the value into low..high, compared as `type` says
    int64_t low;
    int64_t high;
    unsigned use;          // KeyUse bits
    // A text key's check: a text it refuses loads as the default (a text's range). None: any.
    bool (*acceptsText)(const char* text) = nullptr;
};

constexpr int kSettingKeyCount = static_cast<int>(SettingId::kCount);
extern const SettingKey kSettingKeys[kSettingKeyCount];

inline const SettingKey& Key(SettingId id) { return kSettingKeys[static_cast<int>(id)]; }

// Whether a key has a field for each slot (in DEVICECFG or DEVICEMETER).
constexpr bool IsSlotKey(const SettingKey& key) { return key.scope != KeyScope::kGlobal; }

// How many fields a key has: 1 for a global key, one per slot for a slot key.
inline int KeyInstances(const SettingKey& key) { return IsSlotKey(key) ? kDeviceSlots : 1; }

// The bytes of a key's field in `cfg`, for the slot `slot` (ignored for a global key).
void* KeyField(PLUGINCFG& cfg, const SettingKey& key, int slot);
const void* KeyField(const PLUGINCFG& cfg, const SettingKey& key, int slot);

// A number field's 32 bits (signed fields as their pattern), and storing them.
uint32_t KeyNumber(const PLUGINCFG& cfg, const SettingKey& key, int slot);
void SetKeyNumber(PLUGINCFG& cfg, const SettingKey& key, int slot, uint32_t value);

// A text field, and storing a text (cut to the field, always terminated).
const char* KeyText(const PLUGINCFG& cfg, const SettingKey& key, int slot);
void SetKeyText(PLUGINCFG& cfg, const SettingKey& key, int slot, const char* text);

// A number key's default for `slot`, as the 32 bits the profile reader takes.
uint32_t KeyDefault(const SettingKey& key, int slot);

// `value` forced into the key's range, when it has one: an unsigned key compares unsigned (a
// negative number in the file counts as above the upper bound), a signed key signed.
uint32_t ForcedIntoRange(const SettingKey& key, uint32_t value);

// The text a text key's field takes for `text` from the file: the text itself, or the key's
// default when the key refuses it.
const char* ForcedText(const SettingKey& key, const char* text);

// Whether the field holds the key's default (a text compared as it stands).
bool HoldsDefault(const PLUGINCFG& cfg, const SettingKey& key, int slot);

// The key's section for `slot`, e.g. "GLOBAL" or "DEVICE3", cut to `size` and terminated.
void KeySection(const SettingKey& key, int slot, char* section, size_t size);

// The text the file holds for a number key's value: "%d" for a signed key, "%u" for an
// unsigned one. `size` of 12 or more always fits.
void FormatKeyNumber(const SettingKey& key, uint32_t value, char* text, size_t size);
constexpr size_t kNumberTextSize = 12;

// Copies every field of the keys whose use has any of the bits `use`, all slots alike.
void CopyKeys(PLUGINCFG& to, const PLUGINCFG& from, unsigned use);
// Copies the slots' names, which are no key: they are never stored.
void CopySlotNames(PLUGINCFG& to, const PLUGINCFG& from);
