/*
 * Scans fixed display and GPU index ranges, reporting each selectable GPU and each supported light
 * kind to a finder, which may end the walk.
 */
#include "gpu/LightScan.h"

#include "gpu/DriverLink.h"

namespace {

constexpr unsigned kScanDisplays = 8;
constexpr unsigned kScanGpus = 8;

void Walk(CNVGF& object, LightFinder& finder) {
    for (unsigned d = 0; d < kScanDisplays; ++d) {
        for (unsigned g = 0; g < kScanGpus; ++g) {
            finder.Trying(d, g);
            if (!object.Select(d, g)) continue;
            finder.FoundGpu(object);
            for (const LightKind& kind : kLightKinds) {
                if (!object.IsSupported(kind.attribute)) continue;  // the plain support query of the set path
                if (!finder.FoundLight(object, kind)) return;
            }
        }
    }
}

}  // namespace

bool ScanLights(CNVGF& object, LightFinder& finder) {
    if (!LinkDriver(object)) return false;
    Walk(object, finder);
    // The link is released even when the finder ended the walk early.
    object.Load(0);
    return true;
}
