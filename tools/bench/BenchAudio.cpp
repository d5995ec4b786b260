// The benchmarks' audio.
#include "tools/bench/BenchAudio.h"

#include <algorithm>
#include <cmath>

#include "sdk/Waveform.h"

namespace bench {

namespace {

// A small deterministic generator, so every run measures the same audio.
unsigned g_Seed = 12345;
// One step of a linear congruential generator modulo 2^32; the low 8 bits, which repeat over short
// periods, are dropped.
unsigned NextRandom() {
    g_Seed = g_Seed * 1103515245u + 12345u;
    return g_Seed >> 8;
}

}  // namespace

void FillAudioRow(unsigned char* row) {
    const double pi = 3.14159265358979323846;
    // Kind 0 is silent, 1 a clipped square wave, 2 noise below zero, and 3 to 7, five in eight
    // rows, a three-tone mix.
    const int kind = static_cast<int>(NextRandom() % 8);
    const double loud[3] = {(NextRandom() % 60) * 1.0, (NextRandom() % 40) * 1.0, (NextRandom() % 25) * 1.0};
    const double hz[3] = {40.0 + NextRandom() % 200, 300.0 + NextRandom() % 3000, 5000.0 + NextRandom() % 6000};
    for (int i = 0; i < kWaveformSamples; ++i) {
        int sample;
        switch (kind) {
            case 0: sample = 0; break;
            case 1: sample = (i % 7 < 3) ? 127 : -128; break;
            case 2: sample = -1 - static_cast<int>(NextRandom() % 100); break;
            default: {
                double wave = 0;
                // Samples are spaced as at 44100 per second.
                for (int t = 0; t < 3; ++t) wave += loud[t] * std::sin(2 * pi * hz[t] * i / 44100.0);
                sample = static_cast<int>(wave) + static_cast<int>(NextRandom() % 9) - 4;
            }
        }
        // Clamped to -128..127, then stored in two's complement, e.g. -1 becomes 0xFF.
        row[i] = static_cast<unsigned char>(std::max(-128, std::min(127, sample)) & 0xFF);
    }
}

}  // namespace bench
