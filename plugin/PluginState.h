#pragma once
// The plug-in's state lives in process-wide instances, one of each for as long as the DLL is
// loaded. The eight GPU access objects and the render lock are declared here; this is the
// map of all of them, with the file that holds each and the threads that touch it (the run's
// threads are the one that calls Init and Quit and the one that calls Render, the same in
// Winamp, its visualization thread, two in a player that renders from its decoder; the host
// calls them in order. The UI thread is the one that calls Config; the player timer is a thread
// of the plug-in's own).
//
//   instance            file                            threads
//   g_LiveConfig        settings/PluginCfg.cpp          the run's (Init, Render, Quit and the
//                                                       restart); Config's only with no run, under
//                                                       the run control's guard
//   g_WorkConfig        settings/PluginCfg.cpp          the UI thread (Config and its dialog)
//   g_Devices,          plugin/PluginState.cpp          the run's
//   g_LightOpened
//   g_RenderLock        plugin/PluginState.cpp          the run's (Render's stamp) and the player
//                                                       timer's (the tick); tried, never waited for
//   g_UpdatePace,       plugin/PluginState.cpp          the rendering thread's (Render); Init and
//   g_MeterHold,                                        the restart start them over, Quit gives
//   g_ZoneSchedule                                      back the zones' waiting levels
//   g_Player            plugin/PlayerCoordination.cpp   the run's and the timer's; flags, tick and
//                                                       wait under the render lock
//   g_Pinned            plugin/ModulePin.cpp            the run's (Init takes the DLL's reference,
//                                                       Quit gives it back)
//   g_MusicWatch        plugin/PluginState.cpp          the rendering thread's; reset when a run
//                                                       starts, before its first frame
//   g_Meter             plugin/RunMeter.cpp             the run's: Init and the restart configure
//                                                       it, Render feeds it
//   g_Fading            plugin/Render.cpp               the rendering thread's
//   g_Clock, g_Period   plugin/PlayerClock.cpp          the run's and the timer's; replaced by tests
//   g_RenderClock       plugin/RenderClock.cpp          the rendering thread's; replaced by tests
//   g_Run               plugin/RunControl.cpp           all: the hand-over from Config to the
//                                                       run, under its own guard; the rendering
//                                                       thread, atomic
//   g_ConfigBusy        plugin/Lifecycle.cpp            the UI thread (one dialog at a time)
//   g_Modules, g_Header plugin/PluginEntry.cpp          the host fills the records' fields
//   g_CurrentSlot,      dialog/SettingsDialog.cpp       the UI thread (the open dialog)
//   g_DetectedCount
//   g_Client            client/CLUMOCLI.cpp             the run's
//   the loader's count, handle and entry points
//                       client/WS32LIB.cpp,             any: loads and unloads under the
//                       client/WinsockEntries.cpp       loader's lock
//   the driver library's nvapi_QueryInterface
//                       gpu/NvApi.cpp                   any: resolved once
#include "gpu/CNVGF.h"
#include "plugin/MeterHold.h"
#include "plugin/UpdatePace.h"
#include "plugin/ZoneSchedule.h"
#include "plugin/MusicWatch.h"
#include "settings/PluginCfg.h"
#include "support/CCS.h"

// One GPU access object per device slot, in slot order.
extern CNVGF g_Devices[kDeviceSlots];

// Whether each slot's light opened at the start of the run: only those are set, on the
// driver path and the diagnostic path alike. An object that failed to open keeps what an
// earlier selection left (another GPU's index, another display), so its sets would reach a
// light the slot does not name.
extern bool g_LightOpened[kDeviceSlots];

// The run's pace of updates (the module's delayMs, remembered at Init), what the meter holds
// between two updates, and when each GPU's zones may be set again.
extern UpdatePace g_UpdatePace;
extern MeterHold g_MeterHold;
extern ZoneSchedule g_ZoneSchedule;

// Guards the player-coordination flags and the last-render tick; only ever tried.
extern CCS g_RenderLock;
constexpr const char* kRenderLockName = "CCS_GLOWMETER_VIS_RENDER";

// Whether the frames still bring music, or repeat the rows of a host that stopped playing.
extern MusicWatch g_MusicWatch;
