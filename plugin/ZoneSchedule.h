#pragma once
// When the illumination zones of each GPU may be set again. Boards ignore a zone set that
// comes too soon after the last one they took (the public light-control suite waits 30 ms
// after every zone call), so a run sends each GPU's zones at most one set per gap (the
// ZoneGap setting): an update whose set would come too soon leaves its level waiting, a newer
// update's level takes its place, and the first frame after the gap sends it. The level a run
// ends on and the user's lighting given back at its end wait out the gap rather than being
// dropped (the run's end may wait; a frame never does).
//
// The GPUs' last sets are kept across runs (a run that starts at once after another must not
// set the zones inside the gap of the other's give-back). GPUs are told apart by an opaque key
// (their driver handle); 0 names no GPU.
//
// Pure logic, free of the platform's headers: the caller reads the clock (milliseconds, only
// differences count), makes the driver call and books it.
#include <cstdint>

#include "settings/PluginCfg.h"

class ZoneSchedule {
public:
    static constexpr int kGpus = 64;  // GPUs remembered; the oldest is forgotten first

    // The shortest gap between two zone sets of one GPU, in milliseconds (0: no gap).
    void SetGap(double gapMs) { gap_ = gapMs > 0 ? gapMs : 0; }
    double GapMs() const { return gap_; }

    // Milliseconds until `gpu`'s zones take a set, 0 when they take one now.
    double WaitMs(uint64_t gpu, double nowMs) const;
    // A zone set was made to `gpu` at `nowMs` (take the clock after the call returns).
    void Sent(uint64_t gpu, double nowMs);

    // An update's level for `slot`, whose light is the zones of `gpu`: true when it goes now
    // (the caller sets it and books it with Sent), false when it waits for the gap, in the
    // place of any level that waited for the slot before.
    bool Offer(int slot, uint64_t gpu, unsigned level, double nowMs);
    // The level waiting for `slot`, when its GPU's gap has passed by `nowMs`: true with the
    // level and the GPU, and it no longer waits (the caller sets it and books it).
    bool TakeDue(int slot, double nowMs, unsigned& level, uint64_t& gpu);
    // The level waiting for `slot` whatever the gap: the run's end, which waits it out.
    bool TakeWaiting(int slot, unsigned& level, uint64_t& gpu);
    bool Waiting(int slot) const { return waiting_[slot].waiting; }
    // Drops every waiting level (a new run starts).
    void DropWaiting();

private:
    struct LastSet {
        uint64_t gpu;
        double atMs;
        uint64_t order;  // when it was last booked, to forget the oldest
    };
    struct WaitingSet {
        bool waiting;
        uint64_t gpu;
        unsigned level;
    };

    int IndexOf(uint64_t gpu) const;  // of its last set, -1 when none is known

    double gap_ = 0;
    LastSet sets_[kGpus] = {};
    int setCount_ = 0;
    uint64_t booked_ = 0;
    WaitingSet waiting_[kDeviceSlots] = {};
};
