#include "plugin/RunMeter.h"

#include "plugin/PeakScan.h"
#include "plugin/PluginState.h"
#include "plugin/SilentRows.h"

Meter g_Meter;

namespace {

// The frame before had rows on the zero line.
bool g_RowsWereSilent = false;

MeterChannel ChannelOf(const DEVICECFG& slot) {
    if (!slot.Enable) return MeterChannel::kNone;
    switch (slot.Channel) {
        case kChannelLeft: return MeterChannel::kLeft;
        case kChannelRight: return MeterChannel::kRight;
        case kChannelBoth: return MeterChannel::kBoth;
        default: return MeterChannel::kNone;
    }
}

bool SameSettings(MeterSettings a, MeterSettings b) {
    ForceMeterRanges(a);
    ForceMeterRanges(b);
    if (a.gainDb != b.gainDb || a.autoGain != b.autoGain || a.response != b.response || a.delayMs != b.delayMs)
        return false;
    for (int i = 0; i < kMeterLights; ++i)
        if (a.lights[i].channel != b.lights[i].channel || a.lights[i].band != b.lights[i].band) return false;
    return true;
}

// Each enabled slot's value of the frame into the hold: the meter's, or 0 for every slot the
// meter feeds (`dark`, after what the hold had is forgotten).
void HoldValues(bool dark) {
    if (dark) g_MeterHold.Clear();
    for (int i = 0; i < kDeviceSlots; ++i) {
        if (!g_LiveConfig.Devices[i].Enable) continue;
        g_MeterHold.Take(i, dark && MeterFeeds(i) ? 0 : g_Meter.Value(i));
    }
}

}  // namespace

MeterSettings MeterSettingsOf(const PLUGINCFG& cfg) {
    MeterSettings settings;
    settings.gainDb = cfg.Gain;
    settings.autoGain = cfg.AutoGain;
    settings.response = cfg.Response;
    settings.delayMs = cfg.Delay;
    for (int i = 0; i < kMeterLights; ++i) {
        settings.lights[i].channel = ChannelOf(cfg.Devices[i]);
        settings.lights[i].band = cfg.DeviceMeters[i].Band;
    }
    return settings;
}

void StartMeter() {
    g_Meter.Configure(MeterSettingsOf(g_LiveConfig));
    g_RowsWereSilent = false;
}

void FollowMeterSettings() {
    const MeterSettings wanted = MeterSettingsOf(g_LiveConfig);
    if (!SameSettings(wanted, g_Meter.Settings())) g_Meter.Configure(wanted);
}

bool MeterFeeds(int slot) { return g_Meter.Settings().lights[slot].channel != MeterChannel::kNone; }

bool MeterRemembers() {
    const MeterSettings& settings = g_Meter.Settings();
    return settings.response != kResponseOriginal || settings.delayMs > 0;
}

bool MeasureFrame(const winampVisModule& module, double nowMs) {
    MeterFrame frame;
    for (int c = 0; c < 2; ++c) {
        frame.rows[c] = module.waveformData[c];
        frame.peaks[c] = FastChannelPeak(module.waveformData[c]);
    }
    frame.sampleRate = module.sRate;
    frame.clockMs = nowMs;
    g_Meter.Frame(frame);
    const bool silent = RowsAreSilent(module.waveformData);
    const bool silenceStarts = silent && !g_RowsWereSilent;
    g_RowsWereSilent = silent;
    HoldValues(silent && (silenceStarts || MeterRemembers()));
    return silenceStarts;
}

bool MeasureSilence(double nowMs) {
    MeterFrame silence;  // no rows: every sample on the zero line
    silence.clockMs = nowMs;
    g_Meter.Frame(silence);
    HoldValues(false);
    // A light the meter feeds is dark at 0 only: while a delay fills again (settings changed
    // during the fade) it has no output yet, and the fade goes on.
    for (int i = 0; i < kMeterLights; ++i)
        if (MeterFeeds(i) && g_Meter.Value(i) != 0) return false;
    return true;
}

ZoneColour SlotColourAt(int slot, int level) {
    ZoneColour key;
    if (!ParseZoneColour(g_LiveConfig.DeviceMeters[slot].Colour, &key)) return ZoneColour();
    ZoneColour colour;
    if (ZoneColourAt(key, level, &colour.fixed)) colour.kind = ZoneColour::Kind::kFixed;
    return colour;
}
