#include "gpu/LightPulse.h"

#include <windows.h>

#include <cstring>
#include <limits>

#include "gpu/OpenDevice.h"
#include "gpu/SlotNameText.h"
#include "support/FineClock.h"

namespace {

void SleepMs(double ms) {
    if (ms > 0) Sleep(static_cast<DWORD>(ms) + 1);
}

double Later(double a, double b) { return a > b ? a : b; }

}  // namespace

PulseClock FinePulseClock() { return {FineClockMs, SleepMs}; }

LightPulse::LightPulse(PulseClock clock) : clock_(clock) {}

// Before any write there is no gap to wait for: any moment will do.
double LightPulse::GapEndsMs() const { return wrote_ ? gapEnds_ : std::numeric_limits<double>::lowest(); }

void LightPulse::Wrote(double endedMs) {
    gapEnds_ = endedMs + kBoardZoneGapMs;
    wrote_ = true;
}

PulseStart LightPulse::Start(const DEVICECFG& slot) {
    Stop();
    // OpenDevice names the slot as it gets on ("Unknown", "Unsupport", the adapter); the name
    // it ends with says where it stopped. The caller's slot keeps its own.
    DEVICECFG opened = slot;
    if (!OpenDevice(object_, opened)) {
        const bool linked = object_.hNvapi != nullptr;
        if (linked) object_.Load(0);
        if (!linked) return PulseStart::kNoDriver;
        if (std::strcmp(opened.Name, kNameUnknown) == 0) return PulseStart::kNoGpu;
        if (std::strcmp(opened.Name, kNameUnsupport) == 0) return PulseStart::kNoLight;
        return PulseStart::kRefused;
    }
    attribute_ = slot.Attribute;
    active_ = true;
    refused_ = false;
    phase_ = 0;
    levelSet_ = -1;
    setCount_ = 0;
    // The pulse begins when its first set may be made: right away, unless a write of the pulse
    // before came less than the gap ago.
    const double now = clock_.now();
    const double start = Later(now, GapEndsMs());
    for (int phase = 0; phase <= kPulsePhases; ++phase) phaseDue_[phase] = start + PulsePhaseStartMs(phase);
    next_ = start;
    if (start <= now) Step();
    return PulseStart::kPulsing;
}

PulseState LightPulse::Step() {
    if (!active_) return PulseState::kDone;
    const double now = clock_.now();
    if (now < GapEndsMs()) {
        next_ = GapEndsMs();
        return PulseState::kPulsing;
    }
    if (refused_) {
        End();
        return PulseState::kRefused;
    }
    // A phase has begun once its start is reached: the very due time the step was given, so
    // a step made exactly then finds it.
    while (phase_ < kPulsePhases && now >= phaseDue_[phase_ + 1]) ++phase_;
    if (phase_ >= kPulsePhases) return End() ? PulseState::kDone : PulseState::kRefused;
    const unsigned level = PulseLevel(phase_);
    if (static_cast<int>(level) != levelSet_ && !Set(level)) {
        // Even a refused set may have reached the light: it is given back, after the gap.
        refused_ = true;
        next_ = GapEndsMs();
        return PulseState::kPulsing;
    }
    next_ = Later(phaseDue_[phase_ + 1], GapEndsMs());
    return PulseState::kPulsing;
}

bool LightPulse::Stop() { return active_ ? End() : true; }

bool LightPulse::Set(unsigned level) {
    const double began = clock_.now();
    const bool taken = object_.SetIllumination(attribute_, level) != 0;
    const double ended = clock_.now();
    Wrote(ended);
    if (setCount_ < static_cast<int>(sizeof setMs_ / sizeof setMs_[0])) setMs_[setCount_++] = ended - began;
    levelSet_ = static_cast<int>(level);
    return taken;
}

bool LightPulse::End() {
    for (double left = GapEndsMs() - clock_.now(); left > 0; left = GapEndsMs() - clock_.now()) clock_.wait(left);
    const bool given = object_.GiveBackLight() != 0;
    // Counted as a write whether the kind wrote anything or not: the next pulse keeps the gap.
    Wrote(clock_.now());
    object_.Load(0);
    active_ = false;
    return given;
}
