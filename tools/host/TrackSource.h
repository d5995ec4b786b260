#pragma once
// The track as the frames of a run see it: each frame's waveform at the playing position.
// Two ways to keep that position:
//   - on the clock (Winamp, a wrapper): the position is the time since the first frame, and
//     whoever calls Render sleeps between frames; played fast, it steps delayMs a frame;
//   - in steps (a decoder): each frame is the next chunk of sound, `stepMs` long, handed
//     over when the clock reaches it (at once when played fast).
// After the track's end, for keepRenderingMs more, each frame keeps the rows of the last one.
#include <windows.h>

#include <cstdint>

#include "tools/host/FrameClock.h"
#include "tools/host/TrackPlayer.h"
#include "tools/host/VisThread.h"

class TrackSource : public FrameSource {
public:
    // `stepMs` 0: positions on the clock; above 0: chunks of that many milliseconds.
    TrackSource(const WavAudio& audio, const PlayOptions& options, ProgressLine& progress, double stepMs = 0);

    void Starting(winampVisModule& module) override;
    // Fills the rows at the next position (waiting for a chunk's time); false at the end of
    // the track or of the frames asked for.
    bool NextFrame(winampVisModule& module) override;
    void Rendered() override;

    // Read by other threads while a run plays.
    uint64_t PositionMs() const { return static_cast<uint64_t>(InterlockedCompareExchange64(&position_, 0, 0)); }
    long long Frames() const { return InterlockedCompareExchange64(&frames_, 0, 0); }
    // From the first frame to the end of the last (read once the run is over).
    uint64_t ElapsedMs() const { return lastRenderedMs_; }

private:
    void SetPosition(uint64_t ms) { InterlockedExchange64(&position_, static_cast<LONG64>(ms)); }
    uint64_t NextPosition();

    const WavAudio& audio_;
    const PlayOptions& options_;
    ProgressLine& progress_;
    double stepMs_;
    double delayMs_ = 1;
    FrameClock clock_;
    mutable volatile LONG64 frames_ = 0;
    mutable volatile LONG64 position_ = 0;
    uint64_t lastRenderedMs_ = 0;
};

// Silent rows: what a host hands a plug-in once its sound has run out.
void SilenceRows(winampVisModule& module);
