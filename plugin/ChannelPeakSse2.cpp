// The SSE2 peak scan. The 32-bit GCC build compiles this one file with SSE2 allowed
// (plugin/CMakeLists.txt), so it includes nothing but its own header, the row length and
// the intrinsics: no inline function of a shared header may be compiled here with SSE2 and
// then picked by the linker for code that runs on a processor without it.
#include "plugin/ChannelPeakSse2.h"

#if defined(GLOWMETER_SSE2_SCAN)
#include <emmintrin.h>

#include "sdk/Waveform.h"

namespace {

constexpr int kBlock = 16;  // samples in one SSE2 register
static_assert(kWaveformSamples % kBlock == 0, "the rows split into whole registers");

__m128i LoadOffset(const unsigned char* samples) {
    // The top bit flipped turns signed samples into offset ones, whose unsigned maximum
    // (the one byte maximum SSE2 has) is the signed maximum.
    const __m128i topBit = _mm_set1_epi8(static_cast<char>(-128));
    return _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(samples)), topBit);
}

}  // namespace

int ChannelPeakSse2(const unsigned char* row) {
    // Sample 0 is not read: its byte is cleared to the offset of -128, which adds no peak.
    const __m128i allButFirst = _mm_set_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0);
    __m128i highest = _mm_and_si128(LoadOffset(row), allButFirst);
    for (int block = kBlock; block < kWaveformSamples; block += kBlock)
        highest = _mm_max_epu8(highest, LoadOffset(row + block));
    // The largest of the sixteen bytes, folded into the lowest one.
    highest = _mm_max_epu8(highest, _mm_srli_si128(highest, 8));
    highest = _mm_max_epu8(highest, _mm_srli_si128(highest, 4));
    highest = _mm_max_epu8(highest, _mm_srli_si128(highest, 2));
    highest = _mm_max_epu8(highest, _mm_srli_si128(highest, 1));
    return (_mm_cvtsi128_si32(highest) & 0xFF) - 128;
}

#endif
