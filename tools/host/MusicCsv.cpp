/*
 * Writes the music half of the host's CSV. Start creates the file, writes the header, and
 * publishes its path and time zero through environment variables. After that, Frame appends one
 * line per frame, timed from that zero and formatted by MusicCsvLine from each row's peak.
 */
#include "tools/host/MusicCsv.h"

#include <cstdio>

#include "plugin/MeterMath.h"
#include "support/FineClock.h"
#include "tools/common/LightView.h"
#include "tools/common/Utf8Text.h"

namespace {

// Scales a peak of up to 127 to percent, rounded to nearest: 127 gives 100, 64 gives 50 and 1
// gives 1, while zero or below gives 0.
int Percent(int peak) { return peak <= 0 ? 0 : (peak * 100 + 63) / 127; }

}  // namespace

MusicCsv::~MusicCsv() {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

bool MusicCsv::Start(const std::string& path, std::string& error) {
    const std::wstring wide = WideFromUtf8(path);
    // The file is truncated, then opened for appending with write sharing, so the light view's
    // lines and these interleave at the end of the file.
    file_ = CreateFileW(wide.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file_ == INVALID_HANDLE_VALUE) {
        error = "cannot write the CSV file \"" + path + "\"";
        return false;
    }
    DWORD written = 0;
    WriteFile(file_, kLightCsvHeader, sizeof kLightCsvHeader - 1, &written, nullptr);
    startMs_ = FineClockMs();
    char start[64];
    std::snprintf(start, sizeof start, "%.3f", startMs_);
    SetEnvironmentVariableA("GLOWMETER_CSV_START", start);
    SetEnvironmentVariableW(L"GLOWMETER_CSV", wide.c_str());
    return true;
}

void MusicCsv::Frame(const unsigned char (&rows)[2][kWaveformSamples]) {
    // Frames before a successful Start are dropped.
    if (file_ == INVALID_HANDLE_VALUE) return;
    const std::string line = MusicCsvLine(static_cast<long long>(FineClockMs() - startMs_), rows);
    DWORD written = 0;
    WriteFile(file_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

std::string MusicCsvLine(long long timeMs, const unsigned char (&rows)[2][kWaveformSamples]) {
    char line[64];
    std::snprintf(line, sizeof line, "%lld,music,%d,%d\n", timeMs, Percent(ChannelPeak(rows[0])), Percent(ChannelPeak(rows[1])));
    return line;
}
