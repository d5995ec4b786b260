#pragma once
// Making the light of a kind, for the GPU access object.
#include "gpu/Light.h"

// Makes a light of the kind whose code is `attribute` in `storage`; null for a code no kind
// has (gpu/LightKinds.h).
Light* MakeLight(int32_t attribute, LightStorage& storage);
