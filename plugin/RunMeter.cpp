#include "plugin/RunMeter.h"

#include "plugin/PeakScan.h"
#include "plugin/PluginState.h"

Meter g_Meter;

namespace {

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

bool IsSilent(const unsigned char* row) {
    for (int i = 0; i < kWaveformSamples; ++i)
        if (row[i] != 0) return false;
    return true;
}

// Each enabled slot's value of the frame into the hold: the meter's, or 0 for every slot the
// meter feeds (`dark`).
void HoldValues(bool dark) {
    for (int i = 0; i < kDeviceSlots; ++i) {
        if (!g_LiveConfig.Devices[i].Enable) continue;
        const int value = g_Meter.Value(i);
        g_MeterHold.Take(i, dark && value != LightMeter::kNoOutput ? 0 : value);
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

void StartMeter() { g_Meter.Configure(MeterSettingsOf(g_LiveConfig)); }

void FollowMeterSettings() {
    const MeterSettings wanted = MeterSettingsOf(g_LiveConfig);
    if (!SameSettings(wanted, g_Meter.Settings())) g_Meter.Configure(wanted);
}

bool MeterRemembers() {
    const MeterSettings& settings = g_Meter.Settings();
    return settings.response != kResponseOriginal || settings.delayMs > 0;
}

void MeasureFrame(const winampVisModule& module, double nowMs) {
    MeterFrame frame;
    for (int c = 0; c < 2; ++c) {
        frame.rows[c] = module.waveformData[c];
        frame.peaks[c] = FastChannelPeak(module.waveformData[c]);
    }
    frame.sampleRate = module.sRate;
    frame.clockMs = nowMs;
    g_Meter.Frame(frame);
    HoldValues(MeterRemembers() && IsSilent(module.waveformData[0]) && IsSilent(module.waveformData[1]));
}

bool MeasureSilence(double nowMs) {
    MeterFrame silence;  // no rows: every sample on the zero line
    silence.clockMs = nowMs;
    g_Meter.Frame(silence);
    HoldValues(false);
    for (int i = 0; i < kMeterLights; ++i) {
        const int value = g_Meter.Value(i);
        if (value != LightMeter::kNoOutput && value != 0) return false;
    }
    return true;
}

ZoneColour SlotColourAt(int slot, int level) {
    ZoneColour key;
    if (!ParseZoneColour(g_LiveConfig.DeviceMeters[slot].Colour, &key)) return ZoneColour();
    ZoneColour colour;
    if (ZoneColourAt(key, level, &colour.fixed)) colour.kind = ZoneColour::Kind::kFixed;
    return colour;
}
