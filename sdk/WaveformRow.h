#pragma once
// The length of the rows the host hands over, on its own and free of any Windows type, for
// the code that measures the rows.

// Samples per channel in each waveform (and spectrum) row the host hands over.
constexpr int kWaveformSamples = 576;
