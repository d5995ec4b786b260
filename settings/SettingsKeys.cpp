#include "settings/SettingsKeys.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr unsigned kLoadedSavedEdited = kKeyLoaded | kKeySaved | kKeyEdited;

// A number key without a range forced on load.
constexpr SettingKey Number(SettingId id, KeyScope scope, const char* section, const char* name, KeyType type, size_t offset,
                            int64_t fallback, unsigned use) {
    return {id, scope, section, name, type, offset, 4, fallback, "", false, 0, 0, use};
}

// A number key that the load forces into low..high.
constexpr SettingKey Ranged(SettingId id, KeyScope scope, const char* section, const char* name, KeyType type, size_t offset,
                            int64_t fallback, int64_t low, int64_t high, unsigned use) {
    return {id, scope, section, name, type, offset, 4, fallback, "", true, low, high, use};
}

constexpr KeyScope kGlobal = KeyScope::kGlobal;
constexpr KeyScope kSlot = KeyScope::kSlot;
constexpr KeyType kSigned = KeyType::kSigned;
constexpr KeyType kUnsigned = KeyType::kUnsigned;

}  // namespace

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
};

namespace {

// Each row stands at its id's place, every field lies inside its record, a number's field is
// 32 bits, a text's holds at least its terminator, and the global keys come before the slot
// keys (the order of a new file).
constexpr bool RowsFitTheirRecords() {
    bool slotKeysBegun = false;
    for (int i = 0; i < kSettingKeyCount; ++i) {
        const SettingKey& key = kSettingKeys[i];
        if (static_cast<int>(key.id) != i) return false;
        const size_t record = key.scope == KeyScope::kGlobal ? sizeof(PLUGINCFG) : sizeof(DEVICECFG);
        if (key.offset + key.size > record) return false;
        if (key.type == KeyType::kText ? key.size < 1 || key.size > kLongestKeyText : key.size != 4) return false;
        if (key.scope == KeyScope::kSlot) slotKeysBegun = true;
        if (key.scope == KeyScope::kGlobal && slotKeysBegun) return false;
    }
    return true;
}
static_assert(RowsFitTheirRecords(), "a row of the settings keys does not fit its record or stands out of order");

}  // namespace

void* KeyField(PLUGINCFG& cfg, const SettingKey& key, int slot) {
    unsigned char* record = key.scope == KeyScope::kGlobal ? reinterpret_cast<unsigned char*>(&cfg)
                                                           : reinterpret_cast<unsigned char*>(&cfg.Devices[slot]);
    return record + key.offset;
}

const void* KeyField(const PLUGINCFG& cfg, const SettingKey& key, int slot) {
    return KeyField(const_cast<PLUGINCFG&>(cfg), key, slot);
}

uint32_t KeyNumber(const PLUGINCFG& cfg, const SettingKey& key, int slot) {
    uint32_t value;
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
    for (; i + 1 < key.size && text[i]; ++i) field[i] = text[i];
    field[i] = '\0';
}

uint32_t KeyDefault(const SettingKey& key, int slot) {
    return static_cast<uint32_t>(key.fallback == kDefaultIsSlotNumber ? slot : key.fallback);
}

uint32_t ForcedIntoRange(const SettingKey& key, uint32_t value) {
    if (!key.ranged) return value;
    if (key.type == KeyType::kSigned) {
        const int64_t signedValue = static_cast<int32_t>(value);
        if (signedValue < key.low) return static_cast<uint32_t>(key.low);
        if (signedValue > key.high) return static_cast<uint32_t>(key.high);
        return value;
    }
    if (value < key.low) return static_cast<uint32_t>(key.low);
    if (value > key.high) return static_cast<uint32_t>(key.high);
    return value;
}

void KeySection(const SettingKey& key, int slot, char* section, size_t size) {
    if (key.scope == KeyScope::kSlot)
        std::snprintf(section, size, "%s%d", key.section, slot);
    else
        std::snprintf(section, size, "%s", key.section);
}

void FormatKeyNumber(const SettingKey& key, uint32_t value, char* text, size_t size) {
    if (key.type == KeyType::kSigned)
        std::snprintf(text, size, "%d", static_cast<int>(static_cast<int32_t>(value)));
    else
        std::snprintf(text, size, "%u", static_cast<unsigned>(value));
}

void CopyKeys(PLUGINCFG& to, const PLUGINCFG& from, unsigned use) {
    for (const SettingKey& key : kSettingKeys) {
        if (!(key.use & use)) continue;
        for (int slot = 0; slot < KeyInstances(key); ++slot)
            std::memcpy(KeyField(to, key, slot), KeyField(from, key, slot), key.size);
    }
}

void CopySlotNames(PLUGINCFG& to, const PLUGINCFG& from) {
    for (int i = 0; i < kDeviceSlots; ++i) std::memcpy(to.Devices[i].Name, from.Devices[i].Name, kSlotNameSize);
}
