#pragma once
// The peak scan Render uses: the SSE2 scan (plugin/ChannelPeakSse2.h) on a processor that has
// SSE2, else the plain loop (ChannelPeak, plugin/MeterMath.h). The processor is asked once,
// when the module is loaded; each call then costs one well-predicted branch, no lock and no
// allocation.

// Positive peak of one channel over samples 1..575 (sample 0 is not read): -128..127.
int FastChannelPeak(const unsigned char* row);
