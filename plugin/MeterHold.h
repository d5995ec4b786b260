#pragma once
// What the meter holds for each device slot since the lights were last set: the loudest value
// the slot's channel reached (the peak before the stepped mapping, 0..127), or none when every
// frame since gave the slot no output (a negative peak, a slot disabled or without a channel).
// Frames that come sooner than the module's pace (UpdatePace.h) only feed it; the update takes
// what it holds and starts it over, so a one-frame spike between two updates still reaches
// the light.
//
// Pure logic, free of the platform's headers.
#include "settings/PluginCfg.h"

class MeterHold {
public:
    static constexpr int kNone = -1;

    MeterHold() { Clear(); }

    // One frame's value for `slot` (kNone, or any negative value: no output in that frame).
    void Take(int slot, int value) {
        if (value > held_[slot]) held_[slot] = value;
    }
    // The loudest value since the last Clear, or kNone.
    int Loudest(int slot) const { return held_[slot]; }
    // Starts over: after an update, and at the start of a run.
    void Clear() {
        for (int& value : held_) value = kNone;
    }

private:
    int held_[kDeviceSlots];
};
