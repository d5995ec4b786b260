// The peak scans on the same rows: the plain loop (ChannelPeak), the SSE2 scan and the one
// Render takes (FastChannelPeak) all give the highest signed sample of 1 to 575, never
// sample 0, whatever the signs and wherever the row lies in memory.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "plugin/ChannelPeakSse2.h"
#include "plugin/MeterMath.h"
#include "plugin/PeakScan.h"
#include "support/CpuFeatures.h"

namespace {

using Samples = std::vector<signed char>;

// The peak as the meter defines it, sample by sample.
int Reference(const Samples& row) {
    int highest = row[1];
    for (int i = 2; i < kWaveformSamples; ++i) highest = row[i] > highest ? row[i] : highest;
    return highest;
}

Samples Filled(int value) { return Samples(kWaveformSamples, static_cast<signed char>(value)); }

Samples With(Samples row, int at, int value) {
    row[static_cast<size_t>(at)] = static_cast<signed char>(value);
    return row;
}

struct NamedRow {
    std::string what;
    Samples samples;
};

std::vector<NamedRow> Rows() {
    std::vector<NamedRow> rows = {
        {"silence", Filled(0)},
        {"every sample -128", Filled(-128)},
        {"every sample -1", Filled(-1)},
        {"every sample 127", Filled(127)},
        {"127 at sample 0 only, the rest -128", With(Filled(-128), 0, 127)},
        {"127 at sample 0 only, the rest -1", With(Filled(-1), 0, 127)},
        {"-127 at sample 1, the rest -128", With(Filled(-128), 1, -127)},
        {"127 at the last sample", With(Filled(-128), kWaveformSamples - 1, 127)},
        {"1 among -1", With(Filled(-1), 300, 1)},
        {"0 among negatives", With(Filled(-5), 17, 0)},
    };
    for (int at = 0; at < kWaveformSamples; ++at)
        rows.push_back({"77 at sample " + std::to_string(at) + " among -100", With(Filled(-100), at, 77)});
    unsigned seed = 2024;  // a small deterministic generator: every run scans the same rows
    for (int n = 0; n < 200; ++n) {
        Samples row(kWaveformSamples);
        // Values from `low` to `low + span - 1`: from one value up to the whole range.
        const int span = 1 + n % 256;
        const int low = -128 + (n * 37) % (257 - span);
        for (signed char& sample : row) {
            seed = seed * 1103515245u + 12345u;
            sample = static_cast<signed char>(low + static_cast<int>((seed >> 8) % static_cast<unsigned>(span)));
        }
        rows.push_back({"random row " + std::to_string(n), row});
    }
    return rows;
}

TEST(PeakScan, EveryScanGivesThePeakOfSamplesOneTo575OnEveryRowAndAlignment) {
    [[maybe_unused]] const bool sse2 = CpuHasSse2();
    // Room for a row at each of the sixteen offsets from an SSE2 register's alignment.
    alignas(16) unsigned char buffer[kWaveformSamples + 16];
    for (const NamedRow& row : Rows()) {
        const int expected = Reference(row.samples);
        for (int offset = 0; offset < 16; ++offset) {
            unsigned char* at = buffer + offset;
            std::memcpy(at, row.samples.data(), kWaveformSamples);
            const std::string where = row.what + ", offset " + std::to_string(offset);
            ASSERT_EQ(ChannelPeak(at), expected) << "plain loop, " << where;
#if defined(GLOWMETER_SSE2_SCAN)
            if (sse2) {
                ASSERT_EQ(ChannelPeakSse2(at), expected) << "SSE2, " << where;
            }
#endif
            ASSERT_EQ(FastChannelPeak(at), expected) << "Render's scan, " << where;
        }
    }
}

// The processors that run these tests all have SSE2 (every x64 processor does): the check
// of the feature flags must find it, in the 32-bit build too, or Render would never take the
// SSE2 scan.
TEST(PeakScan, TheProcessorCheckFindsSse2) {
#if defined(GLOWMETER_SSE2_SCAN)
    EXPECT_TRUE(CpuHasSse2());
#else
    EXPECT_FALSE(CpuHasSse2());
#endif
}

}  // namespace
