// When each GPU's zones may be set again: pure logic, on times a test gives.
#include <gtest/gtest.h>

#include "plugin/ZoneSchedule.h"

namespace {

constexpr uint64_t kGpuA = 0x6B0F0001u;
constexpr uint64_t kGpuB = 0x6B0F0002u;

TEST(ZoneSchedule, AGpuTakesASetOnlyTheGapAfterItsLast) {
    ZoneSchedule schedule;
    schedule.SetGap(30);
    EXPECT_EQ(schedule.WaitMs(kGpuA, 1000), 0) << "a GPU never set";
    schedule.Sent(kGpuA, 1000);
    struct Row { uint64_t gpu; double at, wait; };
    const Row rows[] = {
        {kGpuA, 1000, 30}, {kGpuA, 1010, 20}, {kGpuA, 1029.5, 0.5}, {kGpuA, 1030, 0}, {kGpuA, 5000, 0},
        {kGpuB, 1010, 0},  // each GPU has its own gap
        {kGpuA, 900, 0},   // a clock that went back
    };
    for (const Row& row : rows) EXPECT_EQ(schedule.WaitMs(row.gpu, row.at), row.wait) << row.gpu << " at " << row.at;
    schedule.SetGap(0);
    EXPECT_EQ(schedule.WaitMs(kGpuA, 1000), 0) << "no gap";
}

// An update's level goes at once when the gap allows; otherwise it waits, a newer one takes
// its place, and it goes once the gap is over, or at the run's end whatever the gap.
TEST(ZoneSchedule, ALevelWaitsForTheGapAndTheNewestOneGoes) {
    ZoneSchedule schedule;
    schedule.SetGap(30);
    EXPECT_TRUE(schedule.Offer(0, kGpuA, 40, 1000));
    schedule.Sent(kGpuA, 1000);
    EXPECT_FALSE(schedule.Offer(0, kGpuA, 50, 1010));
    EXPECT_FALSE(schedule.Offer(0, kGpuA, 60, 1020));
    EXPECT_TRUE(schedule.Offer(1, kGpuB, 70, 1020)) << "another GPU's slot";
    unsigned level = 0;
    uint64_t gpu = 0;
    EXPECT_FALSE(schedule.TakeDue(0, 1025, level, gpu));
    EXPECT_TRUE(schedule.Waiting(0));
    ASSERT_TRUE(schedule.TakeDue(0, 1030, level, gpu));
    EXPECT_EQ(level, 60u) << "the newest level";
    EXPECT_EQ(gpu, kGpuA);
    EXPECT_FALSE(schedule.Waiting(0));
    EXPECT_FALSE(schedule.TakeDue(0, 2000, level, gpu)) << "taken once";

    // Two slots on one GPU share its gap.
    schedule.Sent(kGpuA, 1030);
    EXPECT_FALSE(schedule.Offer(2, kGpuA, 10, 1040));
    EXPECT_FALSE(schedule.Offer(3, kGpuA, 20, 1040));
    ASSERT_TRUE(schedule.TakeWaiting(3, level, gpu)) << "the run's end takes it whatever the gap";
    EXPECT_EQ(level, 20u);
    // A level that waits is dropped by an update that goes at once, and by a new run.
    EXPECT_TRUE(schedule.Offer(2, kGpuA, 30, 1060));
    EXPECT_FALSE(schedule.Waiting(2));
    schedule.Sent(kGpuA, 1060);
    EXPECT_FALSE(schedule.Offer(4, kGpuA, 30, 1061));
    schedule.DropWaiting();
    EXPECT_FALSE(schedule.TakeWaiting(4, level, gpu));
}

// The GPUs' last sets are kept for as many GPUs as a machine has, the oldest forgotten first.
TEST(ZoneSchedule, RemembersTheNewestGpusWhenFull) {
    ZoneSchedule schedule;
    schedule.SetGap(30);
    for (uint64_t gpu = 1; gpu <= ZoneSchedule::kGpus + 1; ++gpu) schedule.Sent(gpu, 1000 + static_cast<double>(gpu));
    EXPECT_EQ(schedule.WaitMs(1, 1010), 0) << "the oldest was forgotten";
    EXPECT_GT(schedule.WaitMs(2, 1010), 0);
    EXPECT_GT(schedule.WaitMs(ZoneSchedule::kGpus + 1, 1070), 0);
}

}  // namespace
