#pragma once
// Rows on the zero line: every sample of both channels 0. Winamp hands such rows once when the
// music stops and then calls Render no more; a quiet passage of a playing track has them too.
//
// Pure logic, free of the platform's headers.
#include "sdk/Waveform.h"

inline bool RowsAreSilent(const unsigned char (&rows)[2][kWaveformSamples]) {
    for (const auto& row : rows)
        for (unsigned char sample : row)
            if (sample != 0) return false;
    return true;
}
