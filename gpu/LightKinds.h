#pragma once
// The kinds of light a device slot may name (the rows of gpu/LightKindList.h): the code a
// slot stores in its Attribute, the name the settings dialog's attribute list shows, and the
// short label of the light view. The rows stand in code order, so a code is its row's index;
// the scan for lights tries the kinds in this order. Plain data, free of the platform's
// headers and of the kinds' code, for the plug-in and the tools alike.
//
// Each kind's behaviour is a class of its own (gpu/Light.h); MakeLight (gpu/MakeLight.h)
// makes the light of a code.
#include <cstdint>

#include "settings/PluginCfg.h"

struct LightKind {
    int32_t attribute;
    const char* name;   // "Video Card": the dialog's attribute list
    const char* label;  // "Logo": the light view's bars
};

inline constexpr LightKind kLightKinds[] = {
#define GLOWMETER_LIGHT_KIND(code, name, label, construction) {code, name, label},
#include "gpu/LightKindList.h"
#undef GLOWMETER_LIGHT_KIND
};
constexpr int kLightKindCount = static_cast<int>(sizeof kLightKinds / sizeof kLightKinds[0]);

// The kind of `attribute`, or null for a code no kind has.
constexpr const LightKind* FindLightKind(int32_t attribute) {
    return attribute >= 0 && attribute < kLightKindCount ? &kLightKinds[attribute] : nullptr;
}

constexpr bool KindsStandInCodeOrder() {
    for (int i = 0; i < kLightKindCount; ++i)
        if (kLightKinds[i].attribute != i) return false;
    return true;
}
static_assert(KindsStandInCodeOrder(), "the kinds of light must stand in the order of their codes");
