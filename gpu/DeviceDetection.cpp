#include "gpu/DeviceDetection.h"

#include "gpu/CNVGF.h"
#include "gpu/DebugTrace.h"
#include "gpu/LightScan.h"
#include "gpu/SlotNameText.h"

namespace {

// Fills slots from the first on, one per light found, and ends the walk as soon as all are
// filled. The next slot to fill shows what the walk last tried: "Unknown" until a display
// and GPU are selected, then "Unsupport" with their numbers.
class SlotFiller : public LightFinder {
public:
    explicit SlotFiller(DEVICECFG* slots) : slots_(slots) {}

    void Trying(unsigned, unsigned) override { CopyName(slots_[count].Name, kNameUnknown); }

    void FoundGpu(CNVGF& object) override {
        DEVICECFG& next = slots_[count];
        next.Display = object.displayIndex;
        next.GPU = object.gpuIndex;
        CopyName(next.Name, kNameUnsupport);
    }

    bool FoundLight(CNVGF& object, const LightKind& kind) override {
        const int a = kind.attribute;
        DebugTrace("DETECT DEVICE #%d DSP=%d GPU=%d ATR=%d\n", static_cast<int>(count),
                   static_cast<int>(object.displayIndex), static_cast<int>(object.gpuIndex), a);
        DEVICECFG& found = slots_[count];
        found.Attribute = a;
        found.Display = object.displayIndex;
        found.GPU = object.gpuIndex;
        CopyName(found.Name, object.driverVersion.szAdapterString);
        return ++count < static_cast<unsigned>(kDeviceSlots);
    }

    unsigned count = 0;

private:
    DEVICECFG* slots_;
};

}  // namespace

unsigned DetectDevices(DEVICECFG slots[kDeviceSlots]) {
    CNVGF object;
    SlotFiller filler(slots);
    ScanLights(object, filler);
    return filler.count;
}
