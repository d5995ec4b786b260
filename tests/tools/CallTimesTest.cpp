// glowmeter-lights' summary of a light's set times.
#include <gtest/gtest.h>

#include <vector>

#include "tools/lights/CallTimes.h"

namespace {

TEST(CallTimes, LowestMedianHighestInAnyOrder) {
    struct Row {
        std::vector<double> times;
        int count;
        double lowest, median, highest;
    };
    const Row rows[] = {
        {{}, 0, 0, 0, 0},
        {{5}, 1, 5, 5, 5},
        {{3, 1, 2}, 3, 1, 2, 3},
        {{4, 1, 3, 2}, 4, 1, 2.5, 4},  // an even count: the mean of the two in the middle
        {{0.25, 9, 0.5, 0.5, 0.25, 0.75, 0.5}, 7, 0.25, 0.5, 9},
    };
    for (const Row& row : rows) {
        const CallTimes summary = SummarizeCallTimes(row.times);
        EXPECT_EQ(summary.count, row.count);
        EXPECT_DOUBLE_EQ(summary.lowestMs, row.lowest);
        EXPECT_DOUBLE_EQ(summary.medianMs, row.median);
        EXPECT_DOUBLE_EQ(summary.highestMs, row.highest);
    }
}

}  // namespace
