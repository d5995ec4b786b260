#pragma once
// Linking a GPU access object to the driver, the first steps of every device open and of
// every scan for lights: NvAPI_Initialize, the interface version into the object, the
// driver-version record's version word, and the object's own link to the library.
#include "gpu/CNVGF.h"

// 1 when every step succeeded, 0 at the first that failed. A link that failed for want of
// the library's entry point still holds the library (CNVGF::Load); Load(0) releases it.
int LinkDriver(CNVGF& object);
