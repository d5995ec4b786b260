#pragma once
// The user's gain and the automatic gain on top of it: a light's peak scaled before the
// stepped table, clipped at full scale.
// 10^(dB/20): the factor of a gain in decibels (exactly 1 at 0 dB).
double GainFactor(double gainDb);

// The peak scaled by the factor, clipped at full scale (kFullScale). A negative peak (a row
// below the zero line) stays negative: it still means no output.
double ApplyGain(double peak, double factor);

// Raises quiet music so that its recent peaks reach full scale. It follows the loudest peak
// of the last two seconds: when that peak is quieter than full scale the gain rises toward
// the gain that lifts it there, smoothly (the rest of the way shrinks by e every quarter
// second, so the gain is reached within about three seconds of quiet music, hold included);
// when the music gets louder the gain comes down at once. It adds 0 to kMaxDb on top of the
// user's gain. Silence (a peak of kSilencePeak or less) is never lifted, nor does it raise
// the gain: two seconds of it bring the gain back to 0 dB.
class AutoGain {
public:
    static constexpr double kMaxDb = 24.0;
    static constexpr double kSilencePeak = 2.0;  // about -36 dB of full scale: the rows' noise
    static constexpr double kWindowMs = 2000;
    static constexpr double kRiseTauMs = 250.0;

    void Reset() { *this = AutoGain(); }

    // Steps by `elapsedMs` with the frame's peak (before any gain; negative counts as
    // silence) and the user's gain factor, and returns the factor to apply on top of the
    // user's, 1 to 10^(kMaxDb/20).
    double Step(double peak, double userFactor, double elapsedMs);

    // The gain now, in dB on top of the user's (0..kMaxDb).
    double GainDb() const { return m_GainDb; }

private:
    static constexpr int kBuckets = 8;
    static constexpr double kBucketMs = kWindowMs / kBuckets;

    void Age(double elapsedMs);
    double Loudest() const;
    double TargetDb(double userFactor) const;

    double m_Loudest[kBuckets] = {};  // the loudest peak of each quarter second, newest at m_Bucket
    int m_Bucket = 0;
    double m_BucketAgeMs = 0;         // how long the newest bucket has been filling
    double m_GainDb = 0;
};
