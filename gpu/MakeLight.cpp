// The light of each row of gpu/LightKindList.h, made as the row's construction says.
#include "gpu/MakeLight.h"

#include "gpu/BoardLight.h"
#include "gpu/LightKinds.h"
#include "gpu/ZoneLights.h"

namespace {

using Maker = Light* (*)(LightStorage&);

// One maker per row, in the rows' order; each kind must fit the object's storage.
constexpr Maker kMakers[] = {
#define GLOWMETER_LIGHT_KIND(code, name, label, construction)                                                        \
    [](LightStorage& storage) -> Light* {                                                                           \
        static_assert(sizeof(decltype(construction)) <= kLightStorageSize, "a kind of light outgrew its room"); \
        static_assert(alignof(decltype(construction)) <= kLightStorageAlignment, "a kind needs more alignment");   \
        return new (storage.bytes) construction;                                                                    \
    },
#include "gpu/LightKindList.h"
#undef GLOWMETER_LIGHT_KIND
};
static_assert(sizeof kMakers / sizeof kMakers[0] == kLightKindCount, "one maker for each kind of light");

}  // namespace

Light* MakeLight(int32_t attribute, LightStorage& storage) {
    return FindLightKind(attribute) ? kMakers[attribute](storage) : nullptr;
}
