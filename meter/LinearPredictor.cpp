// Burg's linear prediction, and the stretch continued by it.
#include "meter/LinearPredictor.h"

namespace {

constexpr double kLowestSample = -128;
constexpr double kHighestSample = 127;

double InSampleRange(double value) {
    return value < kLowestSample ? kLowestSample : (value > kHighestSample ? kHighestSample : value);
}

}  // namespace

void LinearPredictor::Continue(const double* samples, int count, int pad, double* block) {
    if (count > kLongestStretch) count = kLongestStretch;
    for (int i = 0; i < count; ++i) block[pad + i] = samples[i];
    if (count < 2) {
        const double value = count == 1 ? samples[0] : 0.0;
        for (int k = 0; k < pad; ++k) block[k] = block[pad + count + k] = value;
        return;
    }
    Fit(samples, count);
    const int order = count - 1 < kOrder ? count - 1 : kOrder;
    // The nearest sample is added last: each sample waits on the one before it for one
    // product and one sum only.
    for (int n = pad + count; n < count + 2 * pad; ++n) {
        double predicted = 0;
        for (int k = order; k >= 1; --k) predicted += m_Weights[k] * block[n - k];
        block[n] = InSampleRange(predicted);
    }
    // Real audio runs backward by the same predictor.
    for (int n = pad - 1; n >= 0; --n) {
        double predicted = 0;
        for (int k = order; k >= 1; --k) predicted += m_Weights[k] * block[n + k];
        block[n] = InSampleRange(predicted);
    }
}

// Burg's method: each order's reflection coefficient minimises the forward and backward
// prediction errors together; its size is at most 1 (twice a product is at most the sum of
// the squares), which keeps the predictor stable. The errors of the next order are worked
// out in the same loop that sums them for it.
void LinearPredictor::Fit(const double* samples, int count) {
    const int order = count - 1 < kOrder ? count - 1 : kOrder;
    int used = count - 1;  // the errors of this order
    for (int j = 0; j < used; ++j) {
        m_Forward[j] = samples[j];
        m_Backward[j] = samples[j + 1];
    }
    Sums sums = SumErrors(used);
    double previous[kOrder + 1] = {};
    for (int k = 1; k <= kOrder; ++k) m_Weights[k] = 0;
    for (int m = 1; m <= order; ++m) {
        const double reflection = sums.power > 0 ? 2.0 * sums.cross / sums.power : 0.0;
        m_Weights[m] = reflection;
        for (int i = 1; i < m; ++i) m_Weights[i] = previous[i] - reflection * previous[m - i];
        if (m == order) break;
        for (int i = 1; i <= m; ++i) previous[i] = m_Weights[i];
        --used;
        for (int i = 0; i < used; ++i) {
            const double f = m_Forward[i] - reflection * m_Backward[i];
            m_Backward[i] = m_Backward[i + 1] - reflection * m_Forward[i + 1];
            m_Forward[i] = f;
        }
        sums = SumErrors(used);
    }
}

// The sums of the products and of the squares of the first `used` errors, in four running
// sums each, so that no addition waits for the one before it.
LinearPredictor::Sums LinearPredictor::SumErrors(int used) const {
    double c0 = 0, c1 = 0, c2 = 0, c3 = 0, p0 = 0, p1 = 0, p2 = 0, p3 = 0;
    int i = 0;
    for (; i + 4 <= used; i += 4) {
        const double* f = m_Forward + i;
        const double* b = m_Backward + i;
        c0 += f[0] * b[0], c1 += f[1] * b[1], c2 += f[2] * b[2], c3 += f[3] * b[3];
        p0 += f[0] * f[0] + b[0] * b[0], p1 += f[1] * f[1] + b[1] * b[1];
        p2 += f[2] * f[2] + b[2] * b[2], p3 += f[3] * f[3] + b[3] * b[3];
    }
    for (; i < used; ++i) {
        c0 += m_Forward[i] * m_Backward[i];
        p0 += m_Forward[i] * m_Forward[i] + m_Backward[i] * m_Backward[i];
    }
    return {(c0 + c1) + (c2 + c3), (p0 + p1) + (p2 + p3)};
}
