#pragma once
// Samples per channel in each waveform (and spectrum) row the host hands over. A home of its
// own, free of the Windows types of the host's records, so the meter's arithmetic needs none.
constexpr int kWaveformSamples = 576;
