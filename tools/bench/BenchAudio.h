#pragma once
// Varied audio for the benchmarks, the same in every run: rows of signed 8-bit samples, each
// a mix of a bass, a middle and a treble tone of its own loudness with a little noise, or
// silent, clipped, or below the zero line throughout. Windows-free.

namespace bench {

// Fills the next row (kWaveformSamples samples) from a fixed sequence.
void FillAudioRow(unsigned char* row);

}  // namespace bench
