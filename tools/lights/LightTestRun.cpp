/*
 * Runs one light's pulse test. TestLight builds a device slot from the inventory entry and starts
 * the shared LightPulse. It then alternates between sleeping until the pulse's next step and
 * stepping it, until the pulse leaves the pulsing state, and it checks the stop flag after each
 * sleep. Every outcome except a failed start carries a summary of the set times the pulse
 * recorded. LightTestText turns an outcome into the report's words.
 */
#include "tools/lights/LightTestRun.h"

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "gpu/LightPulse.h"
#include "support/FineClock.h"

namespace {

CallTimes SetTimes(const LightPulse& pulse) {
    std::vector<double> times;
    for (int i = 0; i < pulse.SetCount(); ++i) times.push_back(pulse.SetMs(i));
    return SummarizeCallTimes(times);
}

// Sleeps until `dueMs` on the fine clock, waking now and then to see whether to stop.
void SleepUntil(double dueMs, volatile long* stop) {
    // Recomputes the time left after every nap and ends once it is due or the stop flag is
    // non-zero; a due time already past sleeps not at all.
    for (double left = dueMs - FineClockMs(); left > 0 && !*stop; left = dueMs - FineClockMs()) {
        // Naps of at most 50 ms keep a Ctrl+C noticed quickly; the last nap is rounded up, so 12.3
        // ms left sleeps 13 and does not wake early.
        const double nap = left < 50 ? std::ceil(left) : 50;
        Sleep(static_cast<DWORD>(nap));
    }
}

}  // namespace

LightTestOutcome TestLight(const InventoryGpu& gpu, const InventoryLight& light, volatile long* stop) {
    // Being static, one pulse object serves every call, so calls must not overlap.
    static LightPulse pulse;  // a GPU access object is large: not on the stack
    DEVICECFG slot = {};
    slot.Display = gpu.display;
    slot.GPU = gpu.gpu;
    slot.Attribute = light.attribute;
    LightTestOutcome outcome;
    if (pulse.Start(slot) != PulseStart::kPulsing) {
        outcome.result = LightTestResult::kNotOpened;
        return outcome;
    }
    PulseState state = PulseState::kPulsing;
    while (state == PulseState::kPulsing) {
        SleepUntil(pulse.NextStepMs(), stop);
        if (*stop) {
            // The pulse is stopped before its times are read, so a stopped test still reports the
            // sets it made.
            pulse.Stop();
            outcome.result = LightTestResult::kStopped;
            outcome.sets = SetTimes(pulse);
            return outcome;
        }
        state = pulse.Step();
    }
    // Any end state other than done counts as refused.
    outcome.result = state == PulseState::kDone ? LightTestResult::kTaken : LightTestResult::kRefused;
    outcome.sets = SetTimes(pulse);
    return outcome;
}

std::string LightTestText(const LightTestOutcome& outcome) {
    switch (outcome.result) {
        case LightTestResult::kNotOpened: return "could not be opened";
        case LightTestResult::kStopped: return "stopped, given back";
        case LightTestResult::kRefused:
            return "refused by the driver after " + std::to_string(outcome.sets.count) +
                   (outcome.sets.count == 1 ? " set" : " sets");
        case LightTestResult::kTaken: break;
    }
    char text[160];
    std::snprintf(text, sizeof text, "%d sets, %.3f ms lowest, %.3f ms median, %.3f ms highest", outcome.sets.count,
                  outcome.sets.lowestMs, outcome.sets.medianMs, outcome.sets.highestMs);
    return text;
}
