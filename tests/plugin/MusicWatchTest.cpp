// Telling music from a host that keeps rendering the last rows: sequences of frames, each with
// its rows and its time on the frame path's clock, and what each frame is.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "plugin/MusicWatch.h"

namespace {

using Rows = unsigned char[2][kWaveformSamples];
constexpr MusicFrame M = MusicFrame::kMusic, R = MusicFrame::kRepeat, E = MusicFrame::kStops,
                     X = MusicFrame::kStopped;

// The rows of a frame by name: 'a' music, 'b' the same but for the last sample of the right
// row, 'c' the same as 'a' but for sample 0 of the left row, 's' silence.
struct RowSet {
    Rows a, b, c, s;
    RowSet() {
        for (int i = 0; i < kWaveformSamples; ++i) {
            a[0][i] = static_cast<unsigned char>(i * 7);
            a[1][i] = static_cast<unsigned char>(i * 3 + 1);
        }
        std::memcpy(b, a, sizeof a);
        b[1][kWaveformSamples - 1] ^= 1;
        std::memcpy(c, a, sizeof a);
        c[0][0] ^= 0x40;
        std::memset(s, 0, sizeof s);
    }
    const Rows& Named(char name) const {
        switch (name) {
            case 'b': return b;
            case 'c': return c;
            case 's': return s;
            default: return a;
        }
    }
};

struct Frame {
    char rows;
    double atMs;
    MusicFrame is;
};

// Frames of the same rows every `everyMs` from `fromMs` up to `toMs` (inclusive), all of the
// same kind.
std::vector<Frame> Every(char rows, double fromMs, double toMs, double everyMs, MusicFrame is) {
    std::vector<Frame> frames;
    for (double at = fromMs; at <= toMs + 1e-9; at += everyMs) frames.push_back({rows, at, is});
    return frames;
}

struct Case {
    const char* name;
    std::vector<std::vector<Frame>> parts;
};

TEST(MusicWatch, SequencesOfFrames) {
    const Case cases[] = {
        {"frames 5 ms apart: the repeat stops the music once it has gone on for half a second",
         {{{'a', 0, M}}, Every('a', 5, 500, 5, R), {{'a', 505, E}}, Every('a', 510, 3000, 10, X)}},
        {"frames 200 ms apart: the fourth repeated frame is the first half a second after the first",
         {{{'a', 0, M}, {'a', 200, R}, {'a', 400, R}, {'a', 600, R}, {'a', 800, E}, {'a', 1000, X}}}},
        {"a repeat just short of half a second changes nothing",
         {{{'a', 0, M}}, Every('a', 50, 549.9, 49.99, R), {{'b', 550, M}, {'b', 600, R}}}},
        {"one frame repeated long after the one before (a stalled host) is still music",
         {{{'a', 0, M}, {'a', 2500, R}, {'b', 2550, M}}}},
        {"silent rows are music however long they repeat",
         {Every('s', 0, 5000, 5, M), {{'a', 5005, M}, {'s', 5010, M}, {'s', 9000, M}}}},
        {"music comes back: other rows are music at once, and a new repeat starts over",
         {{{'a', 0, M}, {'a', 50, R}, {'a', 550, E}, {'a', 600, X}, {'b', 650, M}, {'b', 700, R}, {'b', 1150, R},
           {'b', 1200, E}, {'a', 1250, M}, {'a', 1300, R}}}},
        {"silence after the stop is music, and so is the first sound after it",
         {{{'a', 0, M}, {'a', 5, R}, {'a', 505, E}, {'s', 510, M}, {'s', 2000, M}, {'a', 2005, M}}}},
        {"rows that differ in one sample of either row, sample 0 too, are new",
         {{{'a', 0, M}, {'b', 5, M}, {'a', 10, M}, {'c', 15, M}, {'c', 20, R}}}},
        {"a clock that steps back counts as no time",
         {{{'a', 1000, M}, {'a', 1050, R}, {'a', 900, R}, {'a', 1549, R}, {'a', 1550, E}}}},
    };
    const RowSet rows;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MusicWatch watch;
        for (const auto& part : c.parts) {
            for (const Frame& f : part) {
                ASSERT_EQ(watch.Look(rows.Named(f.rows), f.atMs), f.is)
                    << "rows " << f.rows << " at " << f.atMs << " ms";
            }
        }
    }
}

// A run starts from no rows: the first frame is music whatever came before.
TEST(MusicWatch, ResetMakesTheNextFrameMusic) {
    const RowSet rows;
    MusicWatch watch;
    EXPECT_EQ(watch.Look(rows.a, 0), M);
    EXPECT_EQ(watch.Look(rows.a, 10), R);
    EXPECT_EQ(watch.Look(rows.a, 510), E);
    EXPECT_EQ(watch.Look(rows.a, 520), X);
    watch.Reset();
    EXPECT_EQ(watch.Look(rows.a, 530), M);
    EXPECT_EQ(watch.Look(rows.a, 540), R);
    watch.Reset();
    EXPECT_EQ(watch.Look(rows.a, 550), M);
    EXPECT_EQ(watch.Look(rows.a, 1049), R) << "the repeat starts over after a reset";
}

}  // namespace
