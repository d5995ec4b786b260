// The meter's settings forced into their ranges.
#include "meter/MeterSettings.h"

namespace {

// Values outside the range go to its nearest end: a gainDb of 30 becomes 24, and -20 becomes -12.
int Clamp(int value, int lowest, int highest) { return value < lowest ? lowest : (value > highest ? highest : value); }

// A channel value outside the enum becomes kNone, which turns the light off.
MeterChannel KnownChannel(MeterChannel channel) {
    switch (channel) {
        case MeterChannel::kLeft:
        case MeterChannel::kRight:
        case MeterChannel::kBoth: return channel;
        default: return MeterChannel::kNone;
    }
}

}  // namespace

void ForceMeterRanges(MeterSettings& settings) {
    settings.gainDb = Clamp(settings.gainDb, kGainDbMin, kGainDbMax);
    // Any non-zero value, a negative one included, turns auto gain on.
    settings.autoGain = settings.autoGain != 0 ? 1 : 0;
    settings.response = Clamp(settings.response, kResponseOriginal, kResponsePeak);
    settings.delayMs = Clamp(settings.delayMs, 0, kDelayMsMax);
    for (MeterLight& light : settings.lights) {
        light.channel = KnownChannel(light.channel);
        // Keeps PeakOf's index inside the kMeterBands entries.
        light.band = Clamp(light.band, kBandAll, kBandTreble);
    }
}
