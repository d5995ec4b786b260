#pragma once
// The settings file as tests write it: "vis_glowmeter.ini" beside a module, every key of the
// plug-in's table (settings/SettingsKeys.h), read or written, with its value as the plug-in's
// save writes it, through the profile functions.
#include <windows.h>

#include <string>

#include "settings/PluginCfg.h"
#include "settings/SettingsKeys.h"
#include "support/ModulePath.h"

// "vis_glowmeter.ini" in the folder of `module` (null: the test program itself).
inline std::string SettingsPath(HMODULE module = nullptr) {
    char path[MAX_PATH] = "";
    PathBesideModule(module, "vis_glowmeter.ini", path, sizeof path);
    return path;
}

inline void WriteSettingsValue(const std::string& path, const SettingKey& key, int slot, const PLUGINCFG& cfg) {
    char section[64];
    KeySection(key, slot, section, sizeof section);
    char number[kNumberTextSize];
    if (key.type != KeyType::kText) FormatKeyNumber(key, KeyNumber(cfg, key, slot), number, sizeof number);
    const char* value = key.type == KeyType::kText ? KeyText(cfg, key, slot) : number;
    WritePrivateProfileStringA(section, key.name, value, path.c_str());
}

inline void WriteSettingsFile(const PLUGINCFG& cfg, const std::string& path) {
    for (const SettingKey& key : kSettingKeys)
        if (!IsSlotKey(key)) WriteSettingsValue(path, key, 0, cfg);
    for (int slot = 0; slot < kDeviceSlots; ++slot)
        for (const SettingKey& key : kSettingKeys)
            if (IsSlotKey(key)) WriteSettingsValue(path, key, slot, cfg);
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());  // flush the profile cache
}

inline void RemoveSettingsFile(const std::string& path) {
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
    DeleteFileA(path.c_str());
}
