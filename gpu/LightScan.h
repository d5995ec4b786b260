#pragma once
// The walk of the scan for lights: every display index 0..7 and every GPU index 0..7 on it,
// also past what the driver reports, and each GPU's lights in the kinds' order
// (gpu/LightKindList.h: the logo and SLI lights, as boards have had them, first; the zones of
// current boards after). What it meets goes to a LightFinder: the settings dialog's scan
// fills device slots from it (gpu/DeviceDetection.h), glowmeter-lights lists it.
#include "gpu/CNVGF.h"
#include "gpu/LightKinds.h"

class LightFinder {
public:
    virtual ~LightFinder() = default;
    // Before the object tries to select `display` and `gpu`.
    virtual void Trying(unsigned display, unsigned gpu) {
        (void)display;
        (void)gpu;
    }
    // The object has selected the object's displayIndex and gpuIndex: the driver version and
    // the adapter's name are read.
    virtual void FoundGpu(CNVGF& object) { (void)object; }
    // The selected GPU has the light of `kind`, which the object now holds; false ends the walk.
    virtual bool FoundLight(CNVGF& object, const LightKind& kind) = 0;
};

// Links `object` to the driver (gpu/DriverLink.h), walks, and releases the link. False, with
// nothing found, when the driver can't be linked.
bool ScanLights(CNVGF& object, LightFinder& finder);
