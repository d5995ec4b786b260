/*
 * Links an object to NVAPI step by step, stopping at the first failure.
 */
#include "gpu/DriverLink.h"

int LinkDriver(CNVGF& object) {
    if (NvAPI_Initialize() != NVAPI_OK) return 0;
    if (NvAPI_GetInterfaceVersionString(object.szInterfaceVersion) != NVAPI_OK) return 0;
    object.driverVersion.version = NV_DISPLAY_DRIVER_VERSION_VER;
    return object.Load(1);
}
