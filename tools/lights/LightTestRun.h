#pragma once
// glowmeter-lights --test: one light after the other pulses full and dark for two seconds
// (the plug-in's own light test, gpu/LightPulse.h), then gets the user's lighting back, and
// each set is timed on the fine clock.
#include <string>

#include "tools/lights/CallTimes.h"
#include "tools/lights/LightInventory.h"

enum class LightTestResult {
    kTaken,      // every set taken, the light given back
    kRefused,    // the driver refused a set or the give-back
    kNotOpened,  // the light could not be opened (it answered the scan a moment ago)
    kStopped,    // stopped with Ctrl+C: the light given back
};

struct LightTestOutcome {
    LightTestResult result = LightTestResult::kTaken;
    CallTimes sets;  // how long each set took
};

// Pulses the light; `stop` turning non-zero (Ctrl+C) ends the pulse early, the light given back.
LightTestOutcome TestLight(const InventoryGpu& gpu, const InventoryLight& light, volatile long* stop);

// "7 sets, 0.012 ms lowest, 0.015 ms median, 0.040 ms highest", or what went wrong.
std::string LightTestText(const LightTestOutcome& outcome);
