/*
 * Feeds a visualization run the track's waveform frame by frame, and publishes the position and
 * frame count through interlocked reads and writes. Starting comes first because it fixes the
 * delay used for fast stepping. NextFrame picks a position and fills the rows, and Rendered counts
 * the frame.
 */
#include "tools/host/TrackSource.h"

#include <cmath>
#include <cstring>

#include "tools/host/ProgressLine.h"
#include "tools/host/WaveformRows.h"

TrackSource::TrackSource(const WavAudio& audio, const PlayOptions& options, ProgressLine& progress, double stepMs)
    : audio_(audio), options_(options), progress_(progress), stepMs_(stepMs) {}

void TrackSource::Starting(winampVisModule& module) {
    module.sRate = static_cast<int>(audio_.sampleRate);
    module.nCh = static_cast<int>(audio_.channels);
    // A zero or negative delay is taken as 1 ms.
    delayMs_ = module.delayMs > 0 ? module.delayMs : 1;
}

uint64_t TrackSource::NextPosition() {
    const long long frame = Frames();
    // The count of rendered frames is the frame index: when fast with delay 25, frame 10 is at 250
    // ms.
    if (stepMs_ <= 0) return options_.fast ? static_cast<uint64_t>(frame * delayMs_) : clock_.ElapsedMs();
    const uint64_t at = static_cast<uint64_t>(std::floor(frame * stepMs_));
    // A decoder hands each chunk over when it is played.
    if (!options_.fast) clock_.SleepUntil(at);
    return at;
}

bool TrackSource::NextFrame(winampVisModule& module) {
    // Time zero is the first frame, not construction.
    if (Frames() == 0) clock_ = FrameClock();
    const uint64_t totalMs = audio_.DurationMs();
    if (options_.maxFrames >= 0 && Frames() >= options_.maxFrames) return false;
    const uint64_t position = NextPosition();
    if (position >= totalMs) {
        SetPosition(totalMs);
        // For keepRenderingMs after the track's end, each frame keeps the rows of the last one.
        const bool more = position - totalMs < static_cast<uint64_t>(options_.keepRenderingMs);
        if (more && options_.music) options_.music->Frame(module.waveformData);
        return more;
    }
    SetPosition(position);
    FillWaveformRows(audio_, static_cast<size_t>(FrameAtMs(audio_, position)), module.waveformData);
    if (options_.music) options_.music->Frame(module.waveformData);
    return true;
}

void TrackSource::Rendered() {
    lastRenderedMs_ = clock_.ElapsedMs();
    InterlockedIncrement64(&frames_);
    progress_.Update(PositionMs(), audio_.DurationMs(), Frames());
}

void SilenceRows(winampVisModule& module) { std::memset(module.waveformData, 0, sizeof module.waveformData); }
