// The zero-phase Butterworth filters of the meter's bands.
#include "meter/BandFilter.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// The quality of each second-order section of a fourth-order Butterworth filter:
// 1 / (2 cos(pi/8)) and 1 / (2 cos(3 pi/8)).
constexpr double kSectionQ[2] = {0.54119610014619701, 1.3065629648763766};
// The slower pole pair's distance from the imaginary axis, in units of the cutoff: cos(3 pi/8).
constexpr double kSlowestDecay = 0.38268343236508977;

}  // namespace

void BandFilter::Design(Kind kind, double cutoffHz, double sampleRate) {
    const double w0 = 2.0 * kPi * cutoffHz / sampleRate;
    const double cosine = std::cos(w0);
    for (int i = 0; i < kSections; ++i) {
        const double alpha = std::sin(w0) / (2.0 * kSectionQ[i]);
        const double a0 = 1.0 + alpha;
        const double outer = (kind == Kind::kLowPass ? 1.0 - cosine : 1.0 + cosine) / 2.0;
        const double middle = kind == Kind::kLowPass ? 1.0 - cosine : -(1.0 + cosine);
        m_Sections[i] = {outer / a0, middle / a0, outer / a0, -2.0 * cosine / a0, (1.0 - alpha) / a0};
    }
    m_DcGain = kind == Kind::kLowPass ? 1.0 : 0.0;
    m_TimeConstant = 1.0 / (kSlowestDecay * w0);
}

void BandFilter::RunZeroPhase(const BandFilter* const filters[], Lanes* samples, int lanes, int count) {
    if (count <= 0) return;
    for (int pass = 0; pass < 2; ++pass) {
        const bool backward = pass == 1;
        switch (lanes) {
            case 1: RunPass<1>(filters, samples, count, backward); break;
            case 2: RunPass<2>(filters, samples, count, backward); break;
            case 3: RunPass<3>(filters, samples, count, backward); break;
            case 4: RunPass<4>(filters, samples, count, backward); break;
            default: return;
        }
    }
}

// One pass of both sections over every lane (transposed direct form II). The coefficients
// and states are copied into arrays of this function's own, which no store into the samples
// can touch, so they stay in registers. Each state starts where a constant input, the
// pass's first sample, would have left it.
//
// The states are updated from the previous state rather than from the output: with
// y = b0 x + s0, the next s0 = b1 x - a1 y + s1 = (b1 - a1 b0) x + s1 - a1 s0, and the next
// s1 = (b2 - a2 b0) x - a2 s0. Each sample then waits on the one before it for one product
// and one sum, not for the output's sum first.
template <int kLanes>
void BandFilter::RunPass(const BandFilter* const filters[], Lanes* samples, int count, bool backward) {
    double b0[kSections][kLanes], c1[kSections][kLanes], c2[kSections][kLanes];
    double a1[kSections][kLanes], a2[kSections][kLanes];
    double s0[kSections][kLanes], s1[kSections][kLanes];
    const int first = backward ? count - 1 : 0;
    const int step = backward ? -1 : 1;
    for (int lane = 0; lane < kLanes; ++lane) {
        const BandFilter& filter = *filters[lane];
        double input = samples[first][lane];
        for (int k = 0; k < kSections; ++k) {
            const Section& s = filter.m_Sections[k];
            b0[k][lane] = s.b0, a1[k][lane] = s.a1, a2[k][lane] = s.a2;
            c1[k][lane] = s.b1 - s.a1 * s.b0, c2[k][lane] = s.b2 - s.a2 * s.b0;
            const double output = filter.m_DcGain * input;
            s1[k][lane] = s.b2 * input - s.a2 * output;
            s0[k][lane] = s.b1 * input - s.a1 * output + s1[k][lane];
            input = output;
        }
    }
    for (int n = 0, at = first; n < count; ++n, at += step) {
        double value[kLanes];
        for (int lane = 0; lane < kLanes; ++lane) value[lane] = samples[at][lane];
        for (int k = 0; k < kSections; ++k)
            for (int lane = 0; lane < kLanes; ++lane) {
                const double x = value[lane];
                const double state = s0[k][lane];
                value[lane] = b0[k][lane] * x + state;
                s0[k][lane] = (c1[k][lane] * x + s1[k][lane]) - a1[k][lane] * state;
                s1[k][lane] = c2[k][lane] * x - a2[k][lane] * state;
            }
        for (int lane = 0; lane < kLanes; ++lane) samples[at][lane] = value[lane];
    }
}
