// Settings outside their ranges are forced to the nearest end (or to None, or on).
#include <gtest/gtest.h>

#include "meter/MeterSettings.h"

namespace {

// Every row goes through one fresh MeterSettings, so each row's forcing is checked on its own and
// never on a value left over from an earlier row.
TEST(MeterSettings, ValuesOutsideTheirRangesAreForcedIn) {
    struct Case {
        int gain, autoGain, response, delay, band, channel;
        int forcedGain, forcedAutoGain, forcedResponse, forcedDelay, forcedBand;
        MeterChannel forcedChannel;
    };
    // Each row holds the values written, then the values expected after forcing. Worked row: -13
    // becomes -12, autoGain 5 becomes 1, response 3 becomes 2, delay 501 becomes 500, band 4
    // becomes 3, and channel 4 becomes kNone. The last row uses the int extremes.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, MeterChannel::kLeft},
        {-12, 1, 2, 500, 3, 3, -12, 1, 2, 500, 3, MeterChannel::kBoth},
        {24, 0, 1, 1, 1, 2, 24, 0, 1, 1, 1, MeterChannel::kRight},
        {-13, 5, 3, 501, 4, 4, -12, 1, 2, 500, 3, MeterChannel::kNone},
        {25, -1, -1, -1, -1, -1, 24, 1, 0, 0, 0, MeterChannel::kNone},
        {-2147483647 - 1, 2147483647, 2147483647, -2147483647 - 1, 2147483647, 0, -12, 1, 2, 0, 3, MeterChannel::kNone},
    };
    for (const Case& c : cases) {
        MeterSettings settings;
        settings.gainDb = c.gain;
        settings.autoGain = c.autoGain;
        settings.response = c.response;
        settings.delayMs = c.delay;
        settings.lights[5].band = c.band;
        // The cast lets 0, 4 or -1 reach the enum, so ForceMeterRanges must map them to kNone.
        settings.lights[5].channel = static_cast<MeterChannel>(c.channel);
        ForceMeterRanges(settings);
        EXPECT_EQ(settings.gainDb, c.forcedGain);
        EXPECT_EQ(settings.autoGain, c.forcedAutoGain);
        EXPECT_EQ(settings.response, c.forcedResponse);
        EXPECT_EQ(settings.delayMs, c.forcedDelay);
        EXPECT_EQ(settings.lights[5].band, c.forcedBand);
        EXPECT_EQ(settings.lights[5].channel, c.forcedChannel);
    }
}

}  // namespace
