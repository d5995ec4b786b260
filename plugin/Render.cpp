// The per-frame meter: channel peaks to brightness levels on every enabled light, at the
// module's pace whatever the host's, until the host's rows show that the music has stopped.
#include "plugin/Render.h"

#include "plugin/Lifecycle.h"
#include "plugin/LightOutput.h"
#include "plugin/MeterMath.h"
#include "plugin/MusicWatch.h"
#include "plugin/PlayerCoordination.h"
#include "plugin/PluginState.h"
#include "plugin/RenderClock.h"
#include "plugin/RunControl.h"

namespace {

// The meter's part of a frame: each enabled slot's value goes into what the meter holds
// until the next update.
void MeasureFrame(const winampVisModule& module) {
    const int leftPeak = ChannelPeak(module.waveformData[0]);
    const int rightPeak = ChannelPeak(module.waveformData[1]);
    for (int i = 0; i < kDeviceSlots; ++i) {
        const DEVICECFG& slot = g_LiveConfig.Devices[i];
        if (slot.Enable) g_MeterHold.Take(i, SlotValue(slot.Channel, leftPeak, rightPeak));
    }
}

}  // namespace

int Render(winampVisModule* module) {
    // Hosts call Render a few more times around the end of the music: outside a run nothing
    // is touched (after Quit the zones are the user's again).
    if (!g_Run.IsActive()) return 0;
    g_Run.NoteRenderer(GetCurrentThreadId());
    // Settings that Config handed over are taken here, on the rendering thread, before the frame.
    if (g_Run.HasPending()) TakeDialogResult();
    const double now = RenderClockNow();
    g_ZoneSchedule.SetGap(g_LiveConfig.ZoneGap);

    // A host may go on rendering the last rows after the music stopped: the lights go dark
    // once, at once, then nothing new is set (a zone set still waiting for its gap goes) and no
    // frame is stamped, so HALOSEQ gets the lights back.
    const MusicFrame music = g_MusicWatch.Look(module->waveformData, now);
    if (music == MusicFrame::kStops) SetLightsDark();
    if (music == MusicFrame::kStops || music == MusicFrame::kStopped) {
        SendWaitingZoneSets();
        return 0;
    }

    MeasureFrame(*module);
    // The module's pace: a frame that comes sooner than it only feeds the meter.
    if (g_UpdatePace.Due(now)) SetLights();
    SendWaitingZoneSets();

    if (g_LiveConfig.PlayerEnable) PlayerStamp();
    return 0;
}
