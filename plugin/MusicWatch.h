#pragma once
// Tells music from a host that goes on rendering after the music stopped. Winamp calls Render
// once more with silent rows when the music stops and then no more; other players keep
// calling it every delayMs with the last rows they had, for as long as the module stays on.
// Rows that are byte for byte the rows of the frame before bring nothing new: once such
// frames have gone on for kStopAfterMs by the frame path's clock, the music counts as
// stopped, until a frame brings other rows. Silent rows (every sample on the zero line) are
// always music, repeated or not: a quiet passage is still a playing track.
//
// Pure logic: the caller gives the rows and the time; the rows of the last new frame are kept
// in the object.
#include "sdk/Waveform.h"

// What one frame is.
enum class MusicFrame {
    kMusic,      // rows unlike the frame before, the first frame, or silent rows
    kRepeat,     // the same rows, for less than kStopAfterMs so far: still music
    kStops,      // the frame at which the repeat reaches kStopAfterMs: the music has stopped
    kStopped,    // the same rows after that: nothing new
};

class MusicWatch {
public:
    // How long the same rows must go on before the music counts as stopped, measured from the
    // first frame that repeated them: a host whose output stalled for a frame or two hands
    // the same rows again, and that is still the music playing.
    static constexpr double kStopAfterMs = 500.0;

    // Forgets the rows seen: the next frame is new (a run starts).
    void Reset() { seen_ = false; }

    // Looks at one frame's two rows (left, right), rendered at `nowMs` of the frame path's clock.
    MusicFrame Look(const unsigned char (&rows)[2][kWaveformSamples], double nowMs);

private:
    unsigned char rows_[2][kWaveformSamples] = {};  // the rows of the latest frame
    bool seen_ = false;         // rows_ holds a frame of this run
    bool repeating_ = false;    // the frames since the latest new one repeated it
    bool stopped_ = false;      // the repeat reached kStopAfterMs
    double repeatSinceMs_ = 0;  // when the first repeated frame came
};
