#pragma once
// Test helpers for a visualization run: the settings the run should start from (written with
// tests/common/SettingsFile.h, e.g. beside the test program, where Init's load looks when the
// module's hDllInstance is null) and the waveform of a module record.
#include <windows.h>

#include <cstring>
#include <string>

#include "sdk/Waveform.h"
#include "settings/PluginCfg.h"

namespace testrun {

// Settings with every slot disabled, Display 0 and GPU equal to the slot's number.
inline PLUGINCFG DefaultSettings() {
    PLUGINCFG cfg = {};
    cfg.Decay = 4;
    cfg.PlayerEnable = 1;
    cfg.PlayerWait = 10;
    for (int i = 0; i < kDeviceSlots; ++i) cfg.Devices[i].GPU = static_cast<uint32_t>(i);
    return cfg;
}

// One light: slot 0 drives the logo light of display 0, GPU 0 from the left channel, with
// no player coordination and the diagnostic switch as given.
inline PLUGINCFG OneLeftLogoLight(int debug = 0) {
    PLUGINCFG cfg = DefaultSettings();
    cfg.Debug = debug;
    cfg.PlayerEnable = 0;
    cfg.Devices[0] = {1, 0, 0, kAttributeLogo, kChannelLeft, ""};
    return cfg;
}

// One channel's row whose peak is `peak`: deep negative excursions everywhere (they must not
// count), the peak itself in the last sample that is read.
inline void SetRow(unsigned char* row, int peak) {
    const int floor = peak < -100 ? peak : -100;
    std::memset(row, static_cast<unsigned char>(floor), 576);
    row[575] = static_cast<unsigned char>(peak);
}

template <typename Module>
void SetWaveform(Module& module, int leftPeak, int rightPeak) {
    SetRow(module.waveformData[0], leftPeak);
    SetRow(module.waveformData[1], rightPeak);
}

// Frame number `frame` of music of steady peaks: the rows of SetWaveform with a trough at the
// bottom of the scale that moves with the frame, so no two frames in a row are alike, as in
// music (rows that stay the same for half a second are a host whose music has stopped).
template <typename Module>
void SetMusicFrame(Module& module, int leftPeak, int rightPeak, unsigned frame) {
    SetWaveform(module, leftPeak, rightPeak);
    module.waveformData[0][1 + frame % (kWaveformSamples - 2)] = 0x80;  // -128
}

}  // namespace testrun
