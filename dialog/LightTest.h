#pragma once
// The settings dialog's light test, its Test button: the light that the shown slot names
// pulses for two seconds (gpu/LightPulse.h) on the dialog's own GPU access object, never on
// one that a visualization run sets. A timer of the dialog steps the pulse, so the dialog's
// message loop never waits for it. While it pulses the button reads "Stop" and the status
// line (the scan's, control 1001) says so; when the test could not run, or the driver refused
// it, the status line says why until the test ends. Only one dialog runs at a time, so the
// test's state is process-wide.
#include <windows.h>

#include "settings/PluginCfg.h"

// The dialog's timer that steps the pulse.
constexpr UINT_PTR kLightTestTimer = 1;

// Test pressed: stops the pulse that runs, or starts one on the light `slot` names (its
// Display, GPU and Attribute).
void ToggleLightTest(HWND dialog, const DEVICECFG& slot);
// The dialog's timer came: the pulse's next step.
void StepLightTest(HWND dialog);
// Another slot is shown, or the dialog closes: a pulse that runs stops and the light gets the
// user's lighting back; the status line shows the scan's text again.
void EndLightTest(HWND dialog);
// The dialog opened: no test runs, and the status line holds the scan's text.
void ResetLightTest();
