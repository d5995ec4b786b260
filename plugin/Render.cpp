// The per-frame meter: channel peaks to brightness levels on every enabled light, at the
// module's pace whatever the host's, until the host's rows show that the music has stopped.
#include "plugin/Render.h"

#include "plugin/Lifecycle.h"
#include "plugin/LightOutput.h"
#include "plugin/MusicWatch.h"
#include "plugin/PlayerCoordination.h"
#include "plugin/PluginState.h"
#include "plugin/RenderClock.h"
#include "plugin/RunControl.h"
#include "plugin/RunMeter.h"

namespace {

// A stopped track whose lights still go dark through the meter's response and delay.
bool g_Fading = false;

// The frames of a stopped track. Without a meter that remembers, the lights go dark once, at
// once, and nothing more is set. With one, each frame is measured as silence and the lights
// follow at the module's pace until every one is dark; then nothing more is set. True while
// the frame belongs to such a fade: the lights are still the module's, so HALOSEQ waits.
bool StoppedFrame(MusicFrame music, double now) {
    if (music == MusicFrame::kStops) {
        g_Fading = MeterRemembers();
        if (!g_Fading) {
            SetLightsDark();
            return false;
        }
    }
    if (!g_Fading) return false;
    const bool dark = MeasureSilence(now);
    if (!g_UpdatePace.Due(now)) return true;
    SetLights();
    if (!dark) return true;
    g_Fading = false;
    g_UpdatePace.Restart();  // the music that comes back sets the lights at once
    return true;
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

    FollowMeterSettings();

    // A host may go on rendering the last rows after the music stopped: the lights go dark
    // (at once, or through the meter's response and delay), then nothing new is set (a zone
    // set still waiting for its gap goes) and no frame is stamped, so HALOSEQ gets the lights
    // back once they are dark.
    const MusicFrame music = g_MusicWatch.Look(module->waveformData, now);
    if (music == MusicFrame::kStops || music == MusicFrame::kStopped) {
        const bool fading = StoppedFrame(music, now);
        SendWaitingZoneSets();
        if (fading && g_LiveConfig.PlayerEnable) PlayerStamp();
        return 0;
    }
    g_Fading = false;

    const bool silenceStarts = MeasureFrame(*module, now);
    // The module's pace: a frame that comes sooner than it only feeds the meter. Rows that
    // fall to the zero line set the lights at once: Winamp's last frame may be the only one.
    if (g_UpdatePace.Due(now) || silenceStarts) SetLights();
    SendWaitingZoneSets();

    if (g_LiveConfig.PlayerEnable) PlayerStamp();
    return 0;
}
