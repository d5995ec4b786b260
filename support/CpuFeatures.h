#pragma once
// What the processor the code runs on offers beyond the build's baseline, asked at run time.
// Pure: no Windows headers, so any build of the plug-in's logic can use it.

// True when the processor runs SSE2 instructions: every x64 processor does; a 32-bit x86
// one says so in its CPUID feature flags; any other processor has none.
bool CpuHasSse2();
