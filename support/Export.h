#pragma once
// Marks what vis_glowmeter.dll exports to other programs (CSTR, INIFILE, the WS32LIB_ loader).
// Inside the DLL's own build the names are exported; a program linking the import library imports them.
// Built for the machine's own system (the native test lane, cmake/Native.cmake) the code is
// linked straight into its programs: there is no DLL, so nothing is marked.
#if !defined(_WIN32)
#define GLOWMETER_API
#elif defined(GLOWMETER_BUILD)
#define GLOWMETER_API __declspec(dllexport)
#else
#define GLOWMETER_API __declspec(dllimport)
#endif
