#pragma once
// Where the plug-in (and every tool built on its code) loads the NVIDIA driver library from:
// the system folder, nowhere else. The tools look there to say so when it is missing.
#include <string>

// The full path of the driver library in the system folder, whether the file is there or not;
// empty when the system folder can't be named.
std::string DriverLibraryPath();

// True when the system folder has no driver library; `path` then names where it would be.
bool DriverLibraryMissing(std::string& path);
