#pragma once
// The host's CSV file of a track (--csv): the lights' levels, which the simulated driver's
// light view appends as the plug-in sets them (tools/common/LightView.h), and the music's
// loudness, which the host appends for every frame it hands the plug-in:
//   time_ms,music,LEFT,RIGHT
// LEFT and RIGHT are each channel's peak of the frame (the peak the plug-in's meter reads, the
// highest sample over samples 1 to 575) in percent of full scale, 0 for a row below the zero
// line. Both count time_ms from the same moment: the host starts the file and gives the light
// view its time zero (GLOWMETER_CSV_START) before the plug-in is loaded. scripts/plot draws it.
#include <windows.h>

#include <string>

#include "sdk/Waveform.h"

class MusicCsv {
public:
    MusicCsv() = default;
    ~MusicCsv();
    MusicCsv(const MusicCsv&) = delete;
    MusicCsv& operator=(const MusicCsv&) = delete;

    // Makes the file anew (UTF-8 path) with the header and points the light view at it, its
    // time zero now; false with the reason when it can't be written.
    bool Start(const std::string& path, std::string& error);
    // One frame's rows, at the time of the call.
    void Frame(const unsigned char (&rows)[2][kWaveformSamples]);

private:
    HANDLE file_ = INVALID_HANDLE_VALUE;
    double startMs_ = 0;
};

// The line of one frame: the time and each row's peak in percent of full scale.
std::string MusicCsvLine(long long timeMs, const unsigned char (&rows)[2][kWaveformSamples]);
