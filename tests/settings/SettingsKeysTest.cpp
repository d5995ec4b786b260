// The table of settings keys: the rules every key follows, the range forcing of unsigned and
// signed keys, text keys, and the copies made by use. The settings dialog's controls cover
// exactly the keys the table marks as edited.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "dialog/SettingControls.h"
#include "settings/SettingsKeys.h"

namespace {

// Keys of the kinds the table may grow to, laid over fields of the record that exist.
constexpr SettingKey kSignedRanged = {SettingId::kCount, KeyScope::kGlobal, "GLOBAL", "Gain", KeyType::kSigned,
                                      offsetof(PLUGINCFG, PlayerEnable), 4, 0, "", true, -12, 24, kKeyLoaded};
// A slot-scoped text key laid over a device's Name, loaded and saved, with 8 as its size; the text
// test below expects 7 characters to fit with their terminator.
constexpr SettingKey kText = {SettingId::kCount, KeyScope::kSlot, "DEVICE", "Colour", KeyType::kText,
                              offsetof(DEVICECFG, Name), 8, 0, "", false, 0, 0, kKeyLoaded | kKeySaved};

// Keys are told apart by section and name together, so two sections may reuse a name.
TEST(SettingsKeys, EachKeyIsNamedOnceInItsSectionAndMeansSomething) {
    std::set<std::string> seen;
    for (const SettingKey& key : kSettingKeys) {
        // The set's insert gives false as its second member when the pair was already seen, which
        // flags a duplicate.
        EXPECT_TRUE(seen.insert(std::string(key.section) + "/" + key.name).second) << key.section << "/" << key.name;
        // A key must be loaded, saved or both; if it is edited, it must also be saved.
        EXPECT_NE(key.use & (kKeyLoaded | kKeySaved), 0u) << key.name << " is neither read nor written";
        if (key.use & kKeyEdited) {
            EXPECT_NE(key.use & kKeySaved, 0u) << key.name << " is edited but never saved";
        }
    }
    // The two keys whose asymmetry is kept on purpose.
    EXPECT_EQ(Key(SettingId::kDebug).use, static_cast<unsigned>(kKeyLoaded));
    // Only the loaded and saved bits are compared, so AutoDetect is saved and never loaded,
    // whatever its other bits.
    EXPECT_EQ(Key(SettingId::kAutoDetect).use & (kKeyLoaded | kKeySaved), static_cast<unsigned>(kKeySaved));
}

TEST(SettingsKeys, RangesAreForcedAsTheKeyIsSigned) {
    struct Row { const SettingKey& key; uint32_t value; uint32_t forced; };
    // Every value is given as uint32_t. For unsigned keys, 0xFFFFFFFF is the largest number, so
    // Decay drops it to 8. For kSignedRanged, the same bits read as signed: 0x80000000 is
    // INT32_MIN and rises to -12, while -1 lies within -12..24 and stays. SlotDisplay has no range
    // and passes unchanged.
    const Row rows[] = {
        {Key(SettingId::kDecay), 0, 1},          {Key(SettingId::kDecay), 9, 8},
        {Key(SettingId::kDecay), 0xFFFFFFFFu, 8}, {Key(SettingId::kDecay), 5, 5},
        {Key(SettingId::kPlayerWait), 4, 5},     {Key(SettingId::kPlayerWait), 0xFFFFFFFBu, 60},
        {Key(SettingId::kZoneGap), 0, 0},         {Key(SettingId::kZoneGap), 1001, 1000},
        {Key(SettingId::kZoneGap), 0xFFFFFFFFu, 1000},
        {Key(SettingId::kSlotDisplay), 0xFFFFFFFFu, 0xFFFFFFFFu},  // no range
        {kSignedRanged, static_cast<uint32_t>(-13), static_cast<uint32_t>(-12)},
        {kSignedRanged, static_cast<uint32_t>(-1), static_cast<uint32_t>(-1)},
        {kSignedRanged, 25, 24},                 {kSignedRanged, 0x80000000u, static_cast<uint32_t>(-12)},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ForcedIntoRange(row.key, row.value), row.forced) << row.key.name << " " << row.value;
}

TEST(SettingsKeys, NumbersAreWrittenAsTheirTypeAndSectionsNamedBySlot) {
    char text[kNumberTextSize];
    // The same all-ones bits print unsigned for SlotDisplay and as -1 for SlotAttribute, so the
    // key's type decides the text.
    FormatKeyNumber(Key(SettingId::kSlotDisplay), 0xFFFFFFFFu, text, sizeof text);
    EXPECT_STREQ(text, "4294967295");
    FormatKeyNumber(Key(SettingId::kSlotAttribute), 0xFFFFFFFFu, text, sizeof text);
    EXPECT_STREQ(text, "-1");
    FormatKeyNumber(kSignedRanged, static_cast<uint32_t>(INT32_MIN), text, sizeof text);
    EXPECT_STREQ(text, "-2147483648");
    char section[16];
    // A slot key's section gets the slot number appended; a global key such as PlayerWait ignores
    // the slot.
    KeySection(Key(SettingId::kSlotGpu), 7, section, sizeof section);
    EXPECT_STREQ(section, "DEVICE7");
    KeySection(Key(SettingId::kPlayerWait), 7, section, sizeof section);
    EXPECT_STREQ(section, "HALOSEQ");
    EXPECT_EQ(KeyDefault(Key(SettingId::kSlotGpu), 5), 5u);
}

TEST(SettingsKeys, TextKeysAreCutToTheirFieldAndKeepTheRest) {
    PLUGINCFG cfg = {};
    // Name is filled with 'x' across its whole declared size, which is longer than the key's 8.
    // Name[8] still being 'x' shows the write stopped at the key's size.
    std::memset(cfg.Devices[2].Name, 'x', sizeof cfg.Devices[2].Name);
    SetKeyText(cfg, kText, 2, "level and more");
    EXPECT_STREQ(KeyText(cfg, kText, 2), "level a");
    EXPECT_EQ(cfg.Devices[2].Name[8], 'x') << "written past the field";
}

TEST(SettingsKeys, CopiesTakeTheKeysOfTheirUseAndNothingElse) {
    PLUGINCFG from = {};
    // Every byte is 0x11, so each copied int reads 0x11111111 and each skipped field stays 0.
    std::memset(&from, 0x11, sizeof from);
    PLUGINCFG to = {};
    CopyKeys(to, from, kKeyLoaded);
    EXPECT_EQ(to.Debug, 0x11111111);
    EXPECT_EQ(to.AutoDetect, 0) << "AutoDetect is never loaded";
    EXPECT_EQ(to.Devices[7].Channel, 0x11111111);
    EXPECT_EQ(to.Devices[7].Name[0], 0) << "names are no key";

    to = PLUGINCFG{};
    CopyKeys(to, from, kKeySaved);
    // CopyKeys leaves names out, so names are copied separately. Together they make the whole
    // Devices array equal.
    CopySlotNames(to, from);
    EXPECT_EQ(to.Debug, 0) << "Debug is never saved";
    EXPECT_EQ(to.AutoDetect, 0x11111111);
    EXPECT_EQ(std::memcmp(to.Devices, from.Devices, sizeof to.Devices), 0);
}

TEST(SettingsKeys, TheDialogHasOneControlForEachEditedKey) {
    for (int id = 0; id < kSettingKeyCount; ++id) {
        const SettingKey& key = kSettingKeys[id];
        int controls = 0;
        for (const SettingControl& control : kSettingControls)
            if (static_cast<int>(control.key) == id) ++controls;
        // An edited key needs exactly one control, and any other key needs none, so both extra and
        // missing controls fail.
        EXPECT_EQ(controls, (key.use & kKeyEdited) ? 1 : 0) << key.section << "/" << key.name;
    }
}

}  // namespace
