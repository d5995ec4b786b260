// The per-frame meter: channel peaks to brightness levels on every enabled light.
#include "plugin/Render.h"

#include "client/CLUMOCLI.h"
#include "plugin/Lifecycle.h"
#include "plugin/MeterMath.h"
#include "plugin/MusicWatch.h"
#include "plugin/PeakScan.h"
#include "plugin/PlayerCoordination.h"
#include "plugin/PluginState.h"
#include "plugin/RenderClock.h"
#include "plugin/RunControl.h"

namespace {

// The value that feeds a slot in this frame, or -1 when the slot gets no output. A channel
// code outside the list gives no output (rather than reusing another slot's level).
int SlotValue(int channel, int leftPeak, int rightPeak) {
    switch (channel) {
        case kChannelLeft: return leftPeak;
        case kChannelRight: return rightPeak;
        case kChannelBoth: return BothChannels(leftPeak, rightPeak);
        default: return -1;
    }
}

// Sets one slot's light to the level, then at once to the level divided by the decay.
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
    device.SetIllumination(slot.Attribute, level);
    device.SetIllumination(slot.Attribute, level / decay);
}

// The music has stopped: every light that a frame sets is left as a silent frame leaves it,
// at level 0 (the diagnostic path's requests bounded as in any frame).
void SetLightsDark() {
    if (g_LiveConfig.Debug) g_Client.StartFrame();
    for (int i = 0; i < kDeviceSlots; ++i) {
        const DEVICECFG& slot = g_LiveConfig.Devices[i];
        if (slot.Enable && SlotValue(slot.Channel, 0, 0) == 0) OutputLevel(i, slot, 0, 1);
    }
}

}  // namespace

int Render(winampVisModule* module) {
    // Hosts call Render a few more times around the end of the music: outside a run nothing
    // is touched (after Quit the zones are the user's again).
    if (!g_Run.IsActive()) return 0;
    // Settings that Config handed over are taken here, on the run's thread, before the frame.
    if (g_Run.HasPending()) TakeDialogResult();
    const double now = RenderClockNow();

    // A host may go on rendering the last rows after the music stopped: the lights go dark
    // once, then nothing is set and no frame is stamped, so HALOSEQ gets the lights back.
    const MusicFrame music = g_MusicWatch.Look(module->waveformData, now);
    if (music == MusicFrame::kStopped) return 0;
    if (music == MusicFrame::kStops) {
        SetLightsDark();
        return 0;
    }

    const int leftPeak = FastChannelPeak(module->waveformData[0]);
    const int rightPeak = FastChannelPeak(module->waveformData[1]);
    // A decay of 0 (typed in the dialog and not yet reloaded) must never reach the division.
    const unsigned decay = g_LiveConfig.Decay ? g_LiveConfig.Decay : 1;
    // The diagnostic exchanges of one frame share one bound on their waiting.
    if (g_LiveConfig.Debug) g_Client.StartFrame();

    for (int i = 0; i < kDeviceSlots; ++i) {
        const DEVICECFG& slot = g_LiveConfig.Devices[i];
        if (!slot.Enable) continue;
        const int value = SlotValue(slot.Channel, leftPeak, rightPeak);
        if (value < 0) continue;  // negative peak: the light keeps its brightness
        OutputLevel(i, slot, static_cast<unsigned>(MapLevel(value)), decay);
    }

    if (g_LiveConfig.PlayerEnable) PlayerStamp();
    return 0;
}
