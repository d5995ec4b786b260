#pragma once
// A fourth-order Butterworth low-pass or high-pass filter (two biquad sections, bilinear
// transform with the cutoff prewarped), run forward and then backward over a block. Run so it
// shifts nothing in time and its gain is the filter's magnitude squared: a low-pass and a
// high-pass of the same cutoff add up to the input, and a band between two cutoffs is what
// the input leaves after the low-pass of the lower one and the high-pass of the upper one.

class BandFilter {
public:
    enum class Kind { kLowPass, kHighPass };
    static constexpr int kMostLanes = 4;
    using Lanes = double[kMostLanes];  // one sample of each lane

    // cutoffHz must lie between 0 and half the sample rate (exclusive).
    void Design(Kind kind, double cutoffHz, double sampleRate);

    // The decay time of what the filter once took in, in samples: its slower pole pair falls
    // by e in this time.
    double TimeConstant() const { return m_TimeConstant; }

    // Filters `count` samples of each of the first `lanes` lanes (at most kMostLanes) in place,
    // lane i with filters[i], forward then backward. Each pass starts as though the lane had
    // stood at its first sample forever. The lanes share one loop, so the processor works on
    // them at once instead of waiting on each filter's own chain of products.
    static void RunZeroPhase(const BandFilter* const filters[], Lanes* samples, int lanes, int count);

private:
    struct Section {
        double b0, b1, b2, a1, a2;  // a0 is 1
    };
    static constexpr int kSections = 2;

    template <int kLanes>
    static void RunPass(const BandFilter* const filters[], Lanes* samples, int count, bool backward);

    Section m_Sections[kSections] = {};
    double m_DcGain = 1;  // 1 for a low-pass, 0 for a high-pass
    double m_TimeConstant = 1;
};
