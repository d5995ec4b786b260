#pragma once
// What the user chooses for the meter: for every light together (gain, auto gain, response,
// delay) and for each light (its channel and band), with the ranges each value is forced into.
// The defaults give the original meter: each frame's peak at once, unchanged.

// The most lights one meter drives.
constexpr int kMeterLights = 8;

// Response codes, as the settings file stores them.
enum : int { kResponseOriginal = 0, kResponseVu = 1, kResponsePeak = 2 };
// Band codes, as the settings file stores them.
enum : int { kBandAll = 0, kBandBass = 1, kBandMid = 2, kBandTreble = 3 };
constexpr int kMeterBands = 4;

constexpr int kGainDbMin = -12;
constexpr int kGainDbMax = 24;
constexpr int kDelayMsMax = 500;

// The audio that feeds a light. None: the light gets no output and costs nothing.
enum class MeterChannel { kNone, kLeft, kRight, kBoth };

struct MeterLight {
    MeterChannel channel = MeterChannel::kNone;
    int band = kBandAll;
};

struct MeterSettings {
    int gainDb = 0;                      // kGainDbMin..kGainDbMax
    int autoGain = 0;                    // 0 or 1
    int response = kResponseOriginal;    // kResponseOriginal..kResponsePeak
    int delayMs = 0;                     // 0..kDelayMsMax
    MeterLight lights[kMeterLights];
};

// Forces every value into its range (the nearest end of it; auto gain is on for any non-zero
// value, a channel outside the list is None).
void ForceMeterRanges(MeterSettings& settings);
