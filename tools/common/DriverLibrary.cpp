/*
 * Builds the driver library's path in the system folder, and reports the library missing when that
 * path is known but GetFileAttributesA fails on it.
 */
#include "tools/common/DriverLibrary.h"

#include <windows.h>

#include "gpu/NvApi.h"
#include "support/SystemLibrary.h"

std::string DriverLibraryPath() {
    char path[kSystemLibraryPathSize];
    return SystemLibraryPath(NVAPI_LIBRARY_NAME, path) ? path : "";
}

bool DriverLibraryMissing(std::string& path) {
    path = DriverLibraryPath();
    // When the system folder can't be named, the path is empty and the library is not reported
    // missing.
    return !path.empty() && GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES;
}
