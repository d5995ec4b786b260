#pragma once
// The peak scan in SSE2 instructions, for the processors that have them (CpuHasSse2): x86 and
// x64 builds only (GLOWMETER_SSE2_SCAN). The same result as ChannelPeak (plugin/MeterMath.h)
// for every row.

#if defined(_M_IX86) || defined(_M_X64) || defined(__i386__) || defined(__x86_64__)
#define GLOWMETER_SSE2_SCAN 1

// Positive peak of one channel over samples 1..575 (sample 0 is not read): -128..127.
// Call it only where CpuHasSse2() is true.
int ChannelPeakSse2(const unsigned char* row);
#endif
