#pragma once
// The settings record: a few global values, the HALOSEQ player values and eight device slots.
// A plain value type with no owned memory, so copying one record into the other copies all.
#include <cstdint>

#include "meter/ZoneColour.h"

constexpr int kDeviceSlots = 8;
constexpr int kSlotNameSize = 64;

// Attribute codes: which light of the board. Zones: every illumination zone of the GPU.
enum : int32_t { kAttributeLogo = 0, kAttributeSli = 1, kAttributeZones = 2 };
// Channel codes: the audio that feeds a light.
enum : int32_t { kChannelDisable = 0, kChannelLeft = 1, kChannelRight = 2, kChannelBoth = 3 };
// The shortest time from one write of a board's illumination zones to the next that boards
// take (they ignore a write that comes sooner): the ZoneGap setting's default, and the gap
// the light test keeps.
constexpr unsigned kBoardZoneGapMs = 30;

struct DEVICECFG {
    int32_t Enable;     // 0 or 1: the slot drives its light
    uint32_t Display;   // display through which the GPU is reached
    uint32_t GPU;       // GPU index on that display
    int32_t Attribute;  // kAttributeLogo, kAttributeSli or kAttributeZones
    int32_t Channel;    // kChannelDisable .. kChannelBoth
    char Name[kSlotNameSize];  // shown in the dialog, never stored in the file
};

// What each slot's light measures and shows besides its level, kept beside the slots (a slot
// record stays as it always was, also for code that fills one field by field).
struct DEVICEMETER {
    int32_t Band;                      // kBandAll .. kBandTreble (meter/MeterSettings.h)
    char Colour[kZoneColourTextSize];  // zones: "" the user's own, "RRGGBB", "level" (meter/ZoneColour.h)
};

struct PLUGINCFG {
    int32_t Debug;         // non-zero: brightness goes to the local illumination service
    int32_t AutoDetect;    // non-zero: the dialog scans for lights when it opens
    uint32_t Decay;        // divisor of each frame's second brightness value
    int32_t PlayerEnable;  // non-zero: pause HALOSEQ while rendering
    uint32_t PlayerWait;   // seconds without a frame before HALOSEQ may resume
    uint32_t ZoneGap;      // milliseconds between two sets of one GPU's illumination zones (kBoardZoneGapMs)
    DEVICECFG Devices[kDeviceSlots];
    DEVICEMETER DeviceMeters[kDeviceSlots];  // slot i's band and zone colour
    // The meter (meter/MeterSettings.h); every default gives the meter as it always was.
    int32_t Gain;          // dB, kGainDbMin..kGainDbMax, on each light's peak
    int32_t AutoGain;      // 0 or 1: quiet music raised to full scale
    int32_t Response;      // kResponseOriginal, kResponseVu or kResponsePeak
    int32_t Delay;         // milliseconds, 0..kDelayMsMax: the lights show the music this late
};

static_assert(sizeof(DEVICECFG) == 84, "DEVICECFG layout");
static_assert(sizeof(DEVICEMETER) == 4 + kZoneColourTextSize, "DEVICEMETER layout");
static_assert(sizeof(PLUGINCFG) == 24 + 8 * 84 + 8 * sizeof(DEVICEMETER) + 16, "PLUGINCFG layout");

// The live settings the plug-in runs on, and the working copy the settings dialog edits.
// Both start all zero when the DLL is loaded.
extern PLUGINCFG g_LiveConfig;
extern PLUGINCFG g_WorkConfig;
