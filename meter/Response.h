#pragma once
// How a light's value follows the music: the frame's peak at once (Original), a VU meter's
// ballistics, or a peak meter's. Timed by the milliseconds between frames, so a light moves
// the same whatever the host's frame rate.
class Response {
public:
    // VU: a first-order meter whose step reaches 99 % in 300 ms, rising and falling alike.
    static constexpr double kVuRiseMs = 300.0;
    // Peak: a step shows at once; the fall is 20 dB (to a tenth) in 1.7 s, exponentially.
    static constexpr double kPeakFallMs = 1700.0;

    // kResponseOriginal, kResponseVu or kResponsePeak (any other code: Original); starts dark.
    void Configure(int response);

    // Steps by `elapsedMs` with the frame's value and returns the value to show. The frame's
    // value stands for the music since the previous frame, so it acts over the whole step.
    // Original returns the value as it is (a negative value, a row below the zero line, means
    // no output); VU and Peak take a negative value as 0 and return 0..the largest value seen.
    double Step(double value, double elapsedMs);

private:
    int m_Kind = 0;
    double m_Shown = 0;
};
