#pragma once
// The light test: the light a device slot names pulses full and dark for two seconds
// (gpu/PulseSchedule.h), so the user sees which light on the board it is, then gets the
// user's lighting back (Light::GiveBack). It runs on a GPU access object of its own, never on
// one that a visualization run sets, and makes its calls through the light's own kind
// (gpu/Light.h), whatever that is.
//
// Its owner steps it when NextStepMs comes (the settings dialog from a timer, glowmeter-lights
// from its loop), so nothing waits between the sets. No write (a set or the give-back) comes
// sooner after the one before than the gap a board needs between two writes of its zones
// (kBoardZoneGapMs, settings/PluginCfg.h; a board ignores a write that comes sooner), however late a step comes;
// only Stop waits, for what is left of that gap. Each set is timed on the clock.
#include "gpu/CNVGF.h"
#include "gpu/PulseSchedule.h"
#include "settings/PluginCfg.h"

// The clock the pulse reads, in milliseconds, and how it waits; tests give their own.
struct PulseClock {
    double (*now)();
    void (*wait)(double ms);
};
// The fine clock (support/FineClock.h), waiting with Sleep.
PulseClock FinePulseClock();

enum class PulseStart {
    kPulsing,   // the light is open: the pulse runs
    kNoDriver,  // no driver to link
    kNoGpu,     // the driver has no such display or GPU ("Unknown")
    kNoLight,   // the GPU lacks the light ("Unsupport")
    kRefused,   // the GPU has it, but the driver would not open it
};

enum class PulseState {
    kPulsing,  // the pulse goes on: step again at NextStepMs
    kDone,     // it ran to its end and the light has the user's lighting back
    kRefused,  // the driver refused a set or the give-back: the pulse has ended
};

class LightPulse {
public:
    explicit LightPulse(PulseClock clock = FinePulseClock());
    LightPulse(const LightPulse&) = delete;
    LightPulse& operator=(const LightPulse&) = delete;

    // Ends a pulse still running (Stop), then opens the light that `slot` names (its Display,
    // GPU and Attribute; the slot itself is not changed) and, if the gap allows, makes the
    // first set. Anything but kPulsing leaves nothing open.
    PulseStart Start(const DEVICECFG& slot);
    // Makes what is due now: the phase's level, or at the end the give-back. Never waits.
    // Anything but kPulsing has ended the pulse, the light given back and the link released.
    PulseState Step();
    // When the next step is due, on the pulse's clock; only while Active.
    double NextStepMs() const { return next_; }
    bool Active() const { return active_; }
    // Ends a pulse early: waits what is left of the gap after the last write (never more
    // than kBoardZoneGapMs), gives the user's lighting back and releases the link. False
    // when the driver refused the give-back; true also when no pulse runs.
    bool Stop();

    // The sets of the last pulse and how long each took, in milliseconds.
    int SetCount() const { return setCount_; }
    double SetMs(int index) const { return index >= 0 && index < setCount_ ? setMs_[index] : 0; }

private:
    bool Set(unsigned level);  // one timed set
    bool End();                // the gap, the give-back, the link released
    double GapEndsMs() const;  // when the next write may come
    void Wrote(double endedMs);  // a write ended then: the gap starts

    PulseClock clock_;
    CNVGF object_;
    int32_t attribute_ = 0;
    bool active_ = false;
    bool refused_ = false;        // a set was refused: give back and end at the next step
    // The times a step compares with the clock are kept as doubles, worked out once: a
    // 32-bit build's x87 unit reckons a sum in more bits than a double holds, so a sum worked
    // out again at the comparison could lie above the very due time a step was made at.
    double phaseDue_[kPulsePhases + 1] = {};  // when each phase begins; the last: the end
    double next_ = 0;             // when the next step is due
    double gapEnds_ = 0;          // when the gap after the last write ends
    bool wrote_ = false;          // whether a write was ever made (gapEnds_ means something)
    int phase_ = 0;               // the phase the pulse has reached
    int levelSet_ = -1;           // the level the light was last set to in this pulse
    int setCount_ = 0;
    double setMs_[kPulsePhases + 1] = {};
};
