#pragma once
// The lights that boards have had from the start, each one value of the driver's illumination
// attribute: the board logo ("Video Card", NV_GPU_IA_LOGO_BRIGHTNESS) and the SLI bridge
// ("SLI Cable", NV_GPU_IA_SLI_BRIGHTNESS). Every set asks the driver for support first, then
// sets the brightness; neither has lighting of the user's own to give back.
#include "gpu/Light.h"

class BoardLight : public Light {
public:
    explicit BoardLight(NV_GPU_ILLUMINATION_ATTRIB attribute) : attribute_(attribute) {}

    bool Supported(NvPhysicalGpuHandle gpu) override;
    bool Open(NvPhysicalGpuHandle) override { return true; }
    bool Set(NvPhysicalGpuHandle gpu, unsigned level) override;
    bool GiveBack(NvPhysicalGpuHandle) override { return true; }
    bool Spaced() const override { return false; }
    void Describe(char* text, size_t size) const override;

private:
    NV_GPU_ILLUMINATION_ATTRIB attribute_;
};
