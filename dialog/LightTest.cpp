#include "dialog/LightTest.h"

#include <cmath>

#include "dialog/Resource.h"
#include "dialog/StatusLine.h"
#include "gpu/LightPulse.h"
#include "support/FineClock.h"

namespace {

LightPulse g_Pulse;

// The status line's text from before the test wrote into it, and whether the test's text
// stands there now.
char g_StatusBefore[kStatusTextSize] = "";
bool g_StatusIsTest = false;

void ShowTestStatus(HWND dialog, const char* text) {
    if (!g_StatusIsTest) {
        GetDlgItemTextA(dialog, IDC_DETECT_STATUS, g_StatusBefore, kStatusTextSize);
        g_StatusIsTest = true;
    }
    SetDlgItemTextA(dialog, IDC_DETECT_STATUS, text);
}

void RestoreStatus(HWND dialog) {
    if (!g_StatusIsTest) return;
    SetDlgItemTextA(dialog, IDC_DETECT_STATUS, g_StatusBefore);
    g_StatusIsTest = false;
}

constexpr const char* kRefusedText = "Test: the driver refused.";

const char* StartText(PulseStart start) {
    switch (start) {
        case PulseStart::kPulsing: return "Testing the light.";
        case PulseStart::kNoDriver: return "Test: no NVIDIA driver.";
        case PulseStart::kNoGpu: return "Test: no such GPU.";
        case PulseStart::kNoLight: return "Test: GPU lacks the light.";
        case PulseStart::kRefused: break;
    }
    return kRefusedText;
}

// The timer fires when the pulse's next step is due, on the fine clock the pulse reads
// (SetTimer replaces the former wait).
void ArmTimer(HWND dialog) {
    const double wait = std::ceil(g_Pulse.NextStepMs() - FineClockMs());
    SetTimer(dialog, kLightTestTimer, wait > 1 ? static_cast<UINT>(wait) : 1, nullptr);
}

void ShowPulsing(HWND dialog, bool pulsing) { SetDlgItemTextA(dialog, IDC_TEST, pulsing ? "Stop" : "Test"); }

// The pulse has ended, by itself or stopped: no timer, the button ready for the next test.
void Ended(HWND dialog, bool refused) {
    KillTimer(dialog, kLightTestTimer);
    ShowPulsing(dialog, false);
    if (refused)
        ShowTestStatus(dialog, kRefusedText);
    else
        RestoreStatus(dialog);
}

}  // namespace

void ToggleLightTest(HWND dialog, const DEVICECFG& slot) {
    if (g_Pulse.Active()) {
        Ended(dialog, !g_Pulse.Stop());
        return;
    }
    const PulseStart start = g_Pulse.Start(slot);
    ShowTestStatus(dialog, StartText(start));
    if (start != PulseStart::kPulsing) return;
    ShowPulsing(dialog, true);
    ArmTimer(dialog);
}

void StepLightTest(HWND dialog) {
    if (!g_Pulse.Active()) {
        KillTimer(dialog, kLightTestTimer);
        return;
    }
    const PulseState state = g_Pulse.Step();
    if (state == PulseState::kPulsing)
        ArmTimer(dialog);
    else
        Ended(dialog, state == PulseState::kRefused);
}

void EndLightTest(HWND dialog) {
    g_Pulse.Stop();
    Ended(dialog, false);
}

void ResetLightTest() { g_StatusIsTest = false; }
