// The light test's pulse on the simulated driver, on a clock the test moves: the pattern with
// its steps at their time, late steps and early stops that keep the gap a board's zones need.
#include <vector>

#include "gpu/LightPulse.h"
#include "tests/common/DriverLog.h"
#include "tests/gpu/SimFixture.h"

namespace {

// The test's clock: it stands still but when a wait moves it on.
double g_Now = 0;
std::vector<double> g_Waits;

double Now() { return g_Now; }
void Wait(double ms) {
    g_Waits.push_back(ms);
    g_Now += ms;
}

class LightPulseTest : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        g_Now = 1000;
        g_Waits.clear();
        gpu = NvSim_AddGpu("Board", "Board", 920, 1, 0);
        const uint8_t colour[] = {1, 2, 3, 40};
        NvSim_AddZone(gpu, NV_GPU_CLIENT_ILLUM_ZONE_TYPE_RGB, NV_GPU_CLIENT_ILLUM_CTRL_MODE_MANUAL, colour, 4);
        AddDisplayOf({gpu});
        slot.Attribute = kAttributeZones;
    }

    static std::vector<uint32_t> ZoneWrites() {
        std::vector<uint32_t> levels;
        for (const NvSimCall& call : DriverCallsOf(kNvId_GPU_ClientIllumZonesSetControl)) levels.push_back(call.value);
        return levels;
    }

    int gpu = -1;
    DEVICECFG slot = {};
    LightPulse pulse{PulseClock{Now, Wait}};
};

// Stepped when each step is due: a set at each phase's start, the give-back at the end.
TEST_F(LightPulseTest, StepsAtTheirTimeSetEachPhaseThenGiveBack) {
    ASSERT_EQ(pulse.Start(slot), PulseStart::kPulsing);
    const double start = g_Now;
    std::vector<double> due;
    PulseState state = PulseState::kPulsing;
    // One step a phase; a step that finds no phase begun at its own due time (as the 32-bit
    // build's wider arithmetic once made it) shows as steps beyond that count.
    while (state == PulseState::kPulsing && due.size() <= static_cast<size_t>(kPulsePhases)) {
        due.push_back(pulse.NextStepMs() - start);
        g_Now = pulse.NextStepMs();
        state = pulse.Step();
    }
    EXPECT_EQ(state, PulseState::kDone);
    EXPECT_FALSE(pulse.Active());
    ASSERT_EQ(due.size(), static_cast<size_t>(kPulsePhases));
    for (int phase = 1; phase <= kPulsePhases; ++phase)
        EXPECT_NEAR(due[phase - 1], PulsePhaseStartMs(phase), 1e-9) << phase;
    EXPECT_EQ(ZoneWrites(), (std::vector<uint32_t>{100, 0, 100, 0, 100, 0, 100, 40})) << "ends full, then given back";
    EXPECT_EQ(pulse.SetCount(), kPulsePhases);
    EXPECT_TRUE(g_Waits.empty()) << "a pulse stepped on time never waits";
}

// A set made late in its phase puts off the next phase's set until the gap is out; a step
// that comes sooner writes nothing.
TEST_F(LightPulseTest, ALateSetPutsOffTheNextUntilTheGapIsOut) {
    ASSERT_EQ(pulse.Start(slot), PulseStart::kPulsing);  // full at 1000
    const double late = 1000 + 2 * kPulsePhaseMs - 10;   // the dark phase, near its end
    g_Now = late;
    EXPECT_EQ(pulse.Step(), PulseState::kPulsing);
    EXPECT_EQ(ZoneWrites().size(), 2u);
    EXPECT_DOUBLE_EQ(pulse.NextStepMs(), late + kBoardZoneGapMs) << "the gap, not the phase, decides";
    g_Now = late + 15;  // the full phase has begun, the gap has not passed
    EXPECT_EQ(pulse.Step(), PulseState::kPulsing);
    EXPECT_EQ(ZoneWrites().size(), 2u) << "a write inside the gap";
    g_Now = late + kBoardZoneGapMs;
    EXPECT_EQ(pulse.Step(), PulseState::kPulsing);
    EXPECT_EQ(ZoneWrites(), (std::vector<uint32_t>{100, 0, 100}));
    // A step that skips the dark phase finds the level the light holds: no set.
    g_Now = 1000 + 4 * kPulsePhaseMs + 1;
    pulse.Step();
    g_Now += kBoardZoneGapMs;
    pulse.Step();
    EXPECT_EQ(ZoneWrites(), (std::vector<uint32_t>{100, 0, 100}));
    EXPECT_TRUE(pulse.Stop());
}

// Stop waits what is left of the gap, and no more; a pulse started right after waits for the
// gap's end with its first set, without waiting itself.
TEST_F(LightPulseTest, StopWaitsOnlyWhatIsLeftOfTheGap) {
    EXPECT_TRUE(pulse.Stop()) << "no pulse runs";
    EXPECT_TRUE(g_Waits.empty());
    ASSERT_EQ(pulse.Start(slot), PulseStart::kPulsing);  // full at 1000
    g_Now = 1010;
    EXPECT_TRUE(pulse.Stop());
    EXPECT_EQ(g_Waits, (std::vector<double>{kBoardZoneGapMs - 10}));
    EXPECT_EQ(ZoneWrites(), (std::vector<uint32_t>{100, 40}));
    EXPECT_FALSE(pulse.Active());

    g_Now += 5;
    ASSERT_EQ(pulse.Start(slot), PulseStart::kPulsing);
    EXPECT_EQ(ZoneWrites().size(), 2u) << "no set inside the gap";
    EXPECT_DOUBLE_EQ(pulse.NextStepMs(), 1030 + kBoardZoneGapMs);
    g_Now = pulse.NextStepMs();
    pulse.Step();
    EXPECT_EQ(ZoneWrites(), (std::vector<uint32_t>{100, 40, 100}));
    EXPECT_EQ(g_Waits.size(), 1u);
    g_Now += kBoardZoneGapMs;
    EXPECT_TRUE(pulse.Stop());
    EXPECT_EQ(g_Waits.size(), 1u) << "the gap was out: no wait";
}

}  // namespace
