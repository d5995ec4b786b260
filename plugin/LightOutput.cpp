#include "plugin/LightOutput.h"

#include <cmath>

#include "client/CLUMOCLI.h"
#include "meter/SteppedTable.h"
#include "plugin/PluginState.h"
#include "plugin/RenderClock.h"
#include "plugin/RunMeter.h"
#include "support/FineClock.h"

namespace {

// A zone set, booked for its GPU the moment the driver returns.
void SetZones(int slotIndex, uint64_t gpu, unsigned level) {
    g_Devices[slotIndex].SetIllumination(g_LiveConfig.Devices[slotIndex].Attribute, level);
    g_ZoneSchedule.Sent(gpu, RenderClockNow());
}

// Sleeps `ms` milliseconds of the fine clock, whatever clock the gap was measured on (a
// clock a test put in place may stand still). The run's end only, never a frame.
void Wait(double ms) {
    const double start = FineClockMs();
    for (double left = ms; left > 0; left = ms - (FineClockMs() - start))
        Sleep(static_cast<DWORD>(std::ceil(left)));
}

// Sets one slot's light from an update's level.
void OutputLevel(int slotIndex, const DEVICECFG& slot, unsigned level, unsigned decay) {
    if (!g_LightOpened[slotIndex]) return;  // a light that could not be opened stays dark
    if (g_LiveConfig.Debug) {
        // Each result decides the path for what follows: a failed request switches the
        // rest of the run to the driver.
        g_LiveConfig.Debug = g_Client.SetIllumination(static_cast<int>(slot.Display), static_cast<int>(slot.GPU),
                                                      slot.Attribute, static_cast<int>(level));
        g_LiveConfig.Debug = g_Client.SetIllumination(static_cast<int>(slot.Display), static_cast<int>(slot.GPU),
                                                      slot.Attribute, static_cast<int>(level / decay));
        return;
    }
    CNVGF& device = g_Devices[slotIndex];
    device.UseColour(SlotColourAt(slotIndex, static_cast<int>(level)));
    if (device.SpacedLight(slot.Attribute)) {
        // One set, the level the update ends on: what a board that took both would show.
        const uint64_t gpu = device.GpuKey();
        const unsigned settled = level / decay;
        if (g_ZoneSchedule.Offer(slotIndex, gpu, settled, RenderClockNow())) SetZones(slotIndex, gpu, settled);
        return;
    }
    device.SetIllumination(slot.Attribute, level);
    device.SetIllumination(slot.Attribute, level / decay);
}

}  // namespace

void SetLights() {
    // A decay of 0 (typed in the dialog and not yet reloaded) must never reach the division.
    const unsigned decay = g_LiveConfig.Decay ? g_LiveConfig.Decay : 1;
    // The diagnostic exchanges of one update share one bound on their waiting.
    if (g_LiveConfig.Debug) g_Client.StartFrame();
    for (int i = 0; i < kDeviceSlots; ++i) {
        const DEVICECFG& slot = g_LiveConfig.Devices[i];
        if (!slot.Enable) continue;
        const int value = g_MeterHold.Loudest(i);
        // No frame since the last update gave output: the light keeps its brightness.
        if (value < 0) continue;
        OutputLevel(i, slot, static_cast<unsigned>(MapLevel(value)), decay);
    }
    g_MeterHold.Clear();
}

void SetLightsDark() {
    // The diagnostic path's requests bounded as in any update.
    if (g_LiveConfig.Debug) g_Client.StartFrame();
    for (int i = 0; i < kDeviceSlots; ++i)
        if (MeterFeeds(i)) OutputLevel(i, g_LiveConfig.Devices[i], 0, 1);
    g_MeterHold.Clear();
    g_UpdatePace.Restart();
}

void SendWaitingZoneSets() {
    for (int i = 0; i < kDeviceSlots; ++i) {
        unsigned level = 0;
        uint64_t gpu = 0;
        if (!g_ZoneSchedule.Waiting(i) || !g_ZoneSchedule.TakeDue(i, RenderClockNow(), level, gpu)) continue;
        if (g_LightOpened[i] && !g_LiveConfig.Debug) SetZones(i, gpu, level);
    }
}

void GiveLightsBack() {
    for (int i = 0; i < kDeviceSlots; ++i) {
        unsigned level = 0;
        uint64_t gpu = 0;
        if (!g_ZoneSchedule.TakeWaiting(i, level, gpu) || !g_LightOpened[i]) continue;
        Wait(g_ZoneSchedule.WaitMs(gpu, RenderClockNow()));
        SetZones(i, gpu, level);
    }
    for (CNVGF& device : g_Devices) {
        if (!device.HoldsSpacedLight()) {
            device.GiveBackLight();
            continue;
        }
        const uint64_t gpu = device.GpuKey();
        Wait(g_ZoneSchedule.WaitMs(gpu, RenderClockNow()));
        if (device.GiveBackLight()) g_ZoneSchedule.Sent(gpu, RenderClockNow());
    }
}
