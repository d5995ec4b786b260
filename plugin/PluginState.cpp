#include "plugin/PluginState.h"

CNVGF g_Devices[kDeviceSlots];
bool g_LightOpened[kDeviceSlots];
CCS g_RenderLock;
MusicWatch g_MusicWatch;
