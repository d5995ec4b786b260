// Fuzz target: the meter over random settings, rows, sample rates and frame times. An input is
//
//   16 bytes    the global settings as four raw 32-bit integers: gain, auto gain, response,
//               delay (forced into range by the meter)
//   16 bytes    each light's channel and band, one raw byte each
//   then frames, each (at most 400, or 48 when a light measures a band, so that each input
//   runs quickly):
//     2 bytes   the clock's step in quarter milliseconds; 0xFFFF jumps the clock back by a
//               minute instead, 0xFFFE gives a clock value that is no number, 0xFFFD one
//               that has run for thirty years
//     1 byte    r: the frame comes r % 16 + 1 times, the clock stepping each time (a long run
//               of frames from a short input: enough to wrap the delay ring)
//     4 bytes   the sample rate, a raw 32-bit integer
//     1 byte    n: the rows' length of pattern; 0 takes both rows whole from the input
//     n bytes   the pattern: the left row repeats it, the right row repeats it from its middle;
//               it is also read as a zone light's colour key
//
// Stops the run: any sanitizer report, a light's value outside 0..127 (or no output), a level
// outside 0..100, and, whenever the settings come out at their defaults, a value other than
// the original meter's.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "meter/Meter.h"
#include "meter/SteppedTable.h"
#include "meter/ZoneColour.h"
#include "plugin/MeterMath.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

struct Input {
    const uint8_t* data;
    size_t size;

    bool Take(void* out, size_t count) {
        if (size < count) return false;
        std::memcpy(out, data, count);
        data += count;
        size -= count;
        return true;
    }
};

bool MeasuresBands(const MeterSettings& s) {
    for (const MeterLight& light : s.lights)
        if (light.channel != MeterChannel::kNone && light.band != kBandAll) return true;
    return false;
}

bool AtDefaults(const MeterSettings& s) {
    if (s.gainDb != 0 || s.autoGain != 0 || s.response != kResponseOriginal || s.delayMs != 0) return false;
    for (const MeterLight& light : s.lights)
        if (light.band != kBandAll) return false;
    return true;
}

// The original meter's value for a light: its channel's peak, or no output.
int OriginalValue(MeterChannel channel, int left, int right) {
    int value;
    switch (channel) {
        case MeterChannel::kLeft: value = left; break;
        case MeterChannel::kRight: value = right; break;
        case MeterChannel::kBoth: value = BothChannels(left, right); break;
        default: return LightMeter::kNoOutput;
    }
    return value < 0 ? LightMeter::kNoOutput : value;
}

constexpr int kMostFrames = 400;
constexpr int kMostBandFrames = 48;  // a frame that measures bands costs a hundred times more

// Meter holds its filters' work space: one for the whole run.
Meter g_Meter;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in{data, size};
    MeterSettings settings;
    int32_t globals[4] = {};
    uint8_t lights[2 * kMeterLights] = {};
    if (!in.Take(globals, sizeof globals) || !in.Take(lights, sizeof lights)) return 0;
    settings.gainDb = globals[0];
    settings.autoGain = globals[1];
    settings.response = globals[2];
    settings.delayMs = globals[3];
    for (int i = 0; i < kMeterLights; ++i) {
        settings.lights[i].channel = static_cast<MeterChannel>(lights[2 * i]);
        settings.lights[i].band = static_cast<int8_t>(lights[2 * i + 1]);
    }
    g_Meter.Configure(settings);
    const MeterSettings& forced = g_Meter.Settings();
    const bool original = AtDefaults(forced);
    const int mostFrames = MeasuresBands(forced) ? kMostBandFrames : kMostFrames;

    double clock = (globals[0] ^ globals[3]) / 4.0;
    for (int frames = 0; frames < mostFrames;) {
        uint16_t step = 0;
        uint8_t repeat = 0;
        int32_t rate = 0;
        uint8_t length = 0;
        if (!in.Take(&step, sizeof step) || !in.Take(&repeat, sizeof repeat) || !in.Take(&rate, sizeof rate) ||
            !in.Take(&length, sizeof length))
            break;
        unsigned char rows[2][kWaveformSamples];
        if (length == 0) {
            if (!in.Take(rows, sizeof rows)) break;
        } else {
            uint8_t pattern[255];
            if (!in.Take(pattern, length)) break;
            for (int i = 0; i < kWaveformSamples; ++i) {
                rows[0][i] = pattern[i % length];
                rows[1][i] = pattern[(i + length / 2) % length];
            }
            // The pattern as a colour key's text too.
            char text[256];
            std::memcpy(text, pattern, length);
            text[length] = '\0';
            ZoneColour colour;
            if (ParseZoneColour(text, &colour)) {
                Rgb rgb;
                ZoneColourAt(colour, pattern[0] - 20, &rgb);
            }
        }
        MeterFrame frame;
        frame.rows[0] = rows[0];
        frame.rows[1] = rows[1];
        frame.sampleRate = rate;
        frame.peaks[0] = ChannelPeak(rows[0]);
        frame.peaks[1] = ChannelPeak(rows[1]);
        for (int again = repeat % 16; again >= 0 && frames < mostFrames; --again, ++frames) {
            switch (step) {
                case 0xFFFF: clock -= 60000; break;
                case 0xFFFE: break;
                case 0xFFFD: clock += 1e12; break;
                default: clock += step / 4.0;
            }
            frame.clockMs = step == 0xFFFE ? std::nan("") : clock;
            g_Meter.Frame(frame);
            for (int i = 0; i < kMeterLights; ++i) {
                const int value = g_Meter.Value(i);
                FuzzCheck(value == LightMeter::kNoOutput || (value >= 0 && value <= kFullScale),
                          "a light's value is 0..127 or no output");
                if (value >= 0) FuzzCheck(MapLevel(value) >= 0 && MapLevel(value) <= 100, "a level is 0..100");
                if (original)
                    FuzzCheck(value == OriginalValue(forced.lights[i].channel, frame.peaks[0], frame.peaks[1]),
                              "at the defaults, the original meter's value");
            }
        }
    }
    return 0;
}
