#pragma once
// The plug-in's handle on one light: one display and one physical GPU of it, selected by
// index, whose illumination it queries and sets through NVAPI.
//
// The light itself is an object of its kind (gpu/Light.h), made in the object's own storage
// when an attribute is first asked for, and kept: the light of a slot that OpenDevice opened
// is the one the run sets and gives back. Asking for another kind gives the user's lighting
// of the kind held back first, then makes the other; an attribute no kind has gets no light
// (its query and set fail without a driver call).
#include <windows.h>

#include <cstdint>

#include "gpu/Light.h"
#include "gpu/NvApi.h"

class CNVGF {
public:
    CNVGF();
    virtual ~CNVGF();
    CNVGF(const CNVGF&) = delete;  // the light lives inside the object
    CNVGF& operator=(const CNVGF&) = delete;

    int Load(int bLoad);                                  // open (non-zero) or release the library link
    int Select(unsigned displayIndex, unsigned gpuIndex); // look up display and GPU, read the driver version
    int IsSupported(int attribute);                       // does the selected GPU have this light?
    int SetIllumination(int attribute, unsigned value);   // query support, then set the brightness
    // Makes the light `attribute` ready for the run's sets (the zones read the user's lighting);
    // 1 when it can be set.
    int OpenLight(int attribute);
    // Gives the user's lighting back to the light held, once, when the run changed it (nothing
    // when it never did); 1 when the light holds the user's lighting again, 0 without a light
    // opened or when the driver refuses.
    int GiveBackLight();
    // The colour of the sets that follow (gpu/Light.h, UseColour), for the light held and any
    // light made later; a light of one colour of its own ignores it.
    void UseColour(const ZoneColour& colour);
    // Whether the light `attribute` takes its sets only so often (gpu/Light.h, Spaced), made
    // as a set would make it; 0 for a code no kind has.
    int SpacedLight(int attribute);
    // Whether the light held now is spaced (false without a light).
    bool HoldsSpacedLight() const { return light_ && light_->Spaced(); }
    // The selected GPU, told apart from others by its driver handle.
    uint64_t GpuKey() const { return reinterpret_cast<uintptr_t>(hGpu[gpuIndex]); }
    // What the last support query found of the light held ("board logo", "2 zones: RGB,
    // RGBW"), into `text` of `size` characters; empty without a light.
    void DescribeLight(char* text, size_t size) const;

    NvAPI_ShortString szInterfaceVersion;
    char szDriverVersion[64];
    NV_DISPLAY_DRIVER_VERSION driverVersion;
    void* pfnQueryInterface;
    unsigned displayIndex;
    unsigned gpuIndex;
    unsigned gpuCount;
    NvDisplayHandle hDisplay;
    NvPhysicalGpuHandle hGpu[NVAPI_MAX_PHYSICAL_GPUS];
    HMODULE hNvapi;

private:
    Light* LightFor(int attribute);  // the light of that kind, made when another is held
    void EndLight();                 // ends the light held, without giving anything back

    Light* light_ = nullptr;
    int32_t lightAttribute_ = -1;
    ZoneColour colour_;
    LightStorage lightStorage_;
};
