/*
 * Classifies each frame against the last new rows it keeps, timing identical frames from the first
 * repeat to decide when the music has stopped.
 */
#include "plugin/MusicWatch.h"

#include <cstring>

#include "plugin/SilentRows.h"

MusicFrame MusicWatch::Look(const unsigned char (&rows)[2][kWaveformSamples], double nowMs) {
    if (!seen_ || std::memcmp(rows_, rows, sizeof rows_) != 0) {
        std::memcpy(rows_, rows, sizeof rows_);
        seen_ = true;
        repeating_ = false;
        stopped_ = false;
        return MusicFrame::kMusic;
    }
    // Repeated silent rows return before the repeat timer starts, so silence never counts as
    // stopped.
    if (RowsAreSilent(rows)) return MusicFrame::kMusic;
    if (stopped_) return MusicFrame::kStopped;
    if (!repeating_) {
        repeating_ = true;
        repeatSinceMs_ = nowMs;
    }
    if (nowMs - repeatSinceMs_ < kStopAfterMs) return MusicFrame::kRepeat;
    stopped_ = true;
    return MusicFrame::kStops;
}
