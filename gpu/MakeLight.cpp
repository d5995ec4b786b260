// One maker for each row of gpu/LightKinds.h, in the same order.
#include "gpu/MakeLight.h"

#include "gpu/BoardLight.h"
#include "gpu/LightKinds.h"
#include "gpu/ZoneLights.h"

namespace {

using Maker = Light* (*)(LightStorage&);

Light* MakeLogo(LightStorage& storage) { return MakeLightIn<BoardLight>(storage, NV_GPU_IA_LOGO_BRIGHTNESS); }
Light* MakeSli(LightStorage& storage) { return MakeLightIn<BoardLight>(storage, NV_GPU_IA_SLI_BRIGHTNESS); }
Light* MakeZones(LightStorage& storage) { return MakeLightIn<ZoneLights>(storage); }

constexpr Maker kMakers[] = {MakeLogo, MakeSli, MakeZones};
static_assert(sizeof kMakers / sizeof kMakers[0] == kLightKindCount, "one maker for each kind of light");

}  // namespace

Light* MakeLight(int32_t attribute, LightStorage& storage) {
    return FindLightKind(attribute) ? kMakers[attribute](storage) : nullptr;
}
