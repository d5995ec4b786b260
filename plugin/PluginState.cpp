/*
 * Defines the process-wide run state that PluginState.h declares, one instance each.
 */
#include "plugin/PluginState.h"

CNVGF g_Devices[kDeviceSlots];
bool g_LightOpened[kDeviceSlots];
UpdatePace g_UpdatePace;
MeterHold g_MeterHold;
ZoneSchedule g_ZoneSchedule;
CCS g_RenderLock;
MusicWatch g_MusicWatch;
