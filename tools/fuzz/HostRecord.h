#pragma once
// What a host puts into a module record: the waveform rows before each frame, and the fields
// it fills (sample rate, channels, the rows it was asked for, the owner window). Hosts differ,
// and some hand over odd values.
#include <windows.h>

#include "sdk/WinampVis.h"
#include "tools/fuzz/Random.h"

namespace fuzz {

// Silence, full scale, noise, a lone sample at index 0, a sine, or all negative, per row.
void FillWaveform(winampVisModule& module, Random& random);

// Odd values in the fields the host fills (never hDllInstance, by which the plug-in finds
// its file) and in the spectrum rows.
void SpoilRecord(winampVisModule& module, Random& random);

// An owner window for the plug-in's boxes: none, the host's main window, a window that is
// gone, the desktop, or a value that was never a window.
HWND AnyOwner(Random& random, HWND mainWindow);

}  // namespace fuzz
