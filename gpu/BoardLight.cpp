/*
 * Drives one board light of a fixed illumination attribute through NVAPI: a support query, a
 * brightness set, and a name.
 */
#include "gpu/BoardLight.h"

#include <cstdio>

bool BoardLight::Supported(NvPhysicalGpuHandle gpu) {
    NV_GPU_QUERY_ILLUMINATION_SUPPORT_PARM parm = {};
    parm.version = NV_GPU_QUERY_ILLUMINATION_SUPPORT_PARM_VER;
    parm.hPhysicalGpu = gpu;
    parm.Attribute = attribute_;
    // Unsupported unless the call succeeds and the driver also reports support.
    return NvAPI_GPU_QueryIlluminationSupport(&parm) == NVAPI_OK && parm.bSupported;
}

bool BoardLight::Set(NvPhysicalGpuHandle gpu, unsigned level) {
    NV_GPU_SET_ILLUMINATION_PARM parm = {};
    parm.version = NV_GPU_SET_ILLUMINATION_PARM_VER;
    parm.hPhysicalGpu = gpu;
    parm.Attribute = attribute_;
    parm.Value = level;
    return NvAPI_GPU_SetIllumination(&parm) == NVAPI_OK;
}

void BoardLight::Describe(char* text, size_t size) const {
    // Every attribute but the SLI one is described as the board logo.
    std::snprintf(text, size, "%s", attribute_ == NV_GPU_IA_SLI_BRIGHTNESS ? "SLI bridge" : "board logo");
}
