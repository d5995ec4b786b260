/*
 * Fills a winampVisModule record the way odd hosts might, drawing every choice from the case's
 * Random so a seed reproduces the record. FillRow gives each waveform row one of seven shapes, and
 * AnyInt mixes edge values with raw 32-bit draws. SpoilRecord writes those values into the
 * host-filled fields and the spectrum rows, and AnyOwner picks an owner window.
 */
#include "tools/fuzz/HostRecord.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace fuzz {

namespace {

void FillRow(unsigned char* row, Random& random) {
    // Below(7) gives 0..6; case 5 is a flat negative level and the default (6) a flat level in
    // 0..127.
    switch (random.Below(7)) {
        case 0: std::memset(row, 0, kWaveformSamples); break;
        case 1: std::memset(row, random.Percent(50) ? 0x7F : 0x80, kWaveformSamples); break;
        case 2:
            for (int i = 0; i < kWaveformSamples; ++i) row[i] = static_cast<unsigned char>(random.Next());
            break;
        case 3:
            std::memset(row, 0, kWaveformSamples);
            row[0] = 0x7F;
            break;
        case 4: {
            // The amplitude is 0..127 and the step of 0.05 radians gives a period of about 126
            // samples; values pass through signed char so negative halves keep their
            // two's-complement bytes.
            const double loudness = random.Between(0, 127);
            for (int i = 0; i < kWaveformSamples; ++i)
                row[i] = static_cast<unsigned char>(static_cast<signed char>(loudness * std::sin(i * 0.05)));
            break;
        }
        case 5: std::memset(row, static_cast<unsigned char>(random.Between(-128, -1)), kWaveformSamples); break;
        default: std::memset(row, static_cast<unsigned char>(random.Between(0, 127)), kWaveformSamples); break;
    }
}

int AnyInt(Random& random) {
    // Seven draws in ten take an edge value (zero, small counts, -1, common rates, the int
    // extremes); the rest take any 32-bit pattern.
    static const int kValues[] = {0, 1, 2, 3, -1, 44100, 48000, 8000, 0x7FFFFFFF, static_cast<int>(0x80000000u)};
    return random.Percent(70) ? random.Pick(kValues) : static_cast<int>(random.Next());
}

}  // namespace

void FillWaveform(winampVisModule& module, Random& random) {
    FillRow(module.waveformData[0], random);
    FillRow(module.waveformData[1], random);
}

void SpoilRecord(winampVisModule& module, Random& random) {
    module.sRate = AnyInt(random);
    module.nCh = AnyInt(random);
    // Sample rate and channels are always replaced; the other fields only sometimes, so they may
    // keep what an earlier step put there.
    if (random.Percent(50)) module.waveformNch = AnyInt(random);
    if (random.Percent(30)) module.spectrumNch = AnyInt(random);
    if (random.Percent(30)) module.latencyMs = AnyInt(random);
    if (random.Percent(30)) module.delayMs = AnyInt(random);
    if (random.Percent(30)) module.userData = reinterpret_cast<void*>(static_cast<uintptr_t>(random.Next()));
    for (auto& row : module.spectrumData)
        for (unsigned char& value : row) value = static_cast<unsigned char>(random.Next());
}

HWND AnyOwner(Random& random, HWND mainWindow) {
    switch (random.Below(5)) {
        case 0: return nullptr;
        case 1: return mainWindow;
        case 2: {
            // Making and destroying a window yields a handle of the right form that no longer
            // names a window.
            HWND gone = CreateWindowExA(0, "STATIC", "gone", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
            DestroyWindow(gone);
            return gone;
        }
        case 3: return GetDesktopWindow();
        // Any value with the low four bits cleared.
        default: return reinterpret_cast<HWND>(static_cast<uintptr_t>(random.Next() & 0xFFFFFFF0u));
    }
}

}  // namespace fuzz
