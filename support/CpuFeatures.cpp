// The processor's features from the CPUID instruction, through the compiler's own intrinsic:
// <cpuid.h> for GCC and Clang, <intrin.h> for MSVC.
#include "support/CpuFeatures.h"

#if defined(_MSC_VER) && defined(_M_IX86)
#include <intrin.h>
#elif defined(__i386__)
#include <cpuid.h>
#endif

bool CpuHasSse2() {
#if defined(_M_X64) || defined(__x86_64__)
    return true;  // part of the x64 architecture
#elif defined(_M_IX86) || defined(__i386__)
    constexpr unsigned kFeatureLeaf = 1;     // the leaf of the feature flags
    constexpr unsigned kEdxSse2 = 1u << 26;  // SSE2, in EDX of that leaf
#if defined(_MSC_VER)
    int registers[4] = {};  // EAX, EBX, ECX, EDX
    __cpuid(registers, 0);
    if (static_cast<unsigned>(registers[0]) < kFeatureLeaf) return false;
    __cpuid(registers, static_cast<int>(kFeatureLeaf));
    const unsigned edx = static_cast<unsigned>(registers[3]);
#else
    // __get_cpuid fails on a processor without CPUID, or without the leaf.
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(kFeatureLeaf, &eax, &ebx, &ecx, &edx)) return false;
#endif
    return (edx & kEdxSse2) != 0;
#else
    return false;
#endif
}
