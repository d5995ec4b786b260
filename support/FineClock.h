#pragma once
// The fine clock: milliseconds, with their fractions, from the system's performance counter,
// which never goes back and does not wrap. The one clock for timing and bounding waits, in
// the plug-in (the diagnostic client's reply waits) and in the tools, benchmarks and tests.
// Player coordination keeps its own millisecond count (plugin/PlayerClock.h), which wraps
// like GetTickCount and which tests replace.
#include <windows.h>

// Milliseconds since a moment of the system's choosing; only differences mean anything.
inline double FineClockMs() {
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    // Whole seconds and the rest apart, so no product of the counter overflows or rounds.
    const long long perSecond = frequency.QuadPart;
    const long long seconds = counter.QuadPart / perSecond;
    const long long rest = counter.QuadPart % perSecond;
    return static_cast<double>(seconds) * 1000.0 + static_cast<double>(rest) * 1000.0 / static_cast<double>(perSecond);
}
