// glowmeter-lights: what the NVIDIA driver tells Glowmeter, for a user whose lights stay dark
// and for a bug report: the driver, every display and GPU, each light a GPU answers for, and
// with --test each light pulsing in turn with the driver's time for a set. It asks the driver
// through the plug-in's own code (gpu/: the call surface, CNVGF, the scan, the light test).
// Exit codes: 0 lights found (with --test: every set taken), 1 no driver or it did not start,
// 2 wrong command line, 3 no light found, 4 a light's test refused, 130 stopped with Ctrl+C.
#include <windows.h>

#include <string>

#include "GlowmeterVersion.h"
#include "tools/common/ConsoleText.h"
#include "tools/common/Utf8Text.h"
#include "tools/lights/LightInventory.h"
#include "tools/lights/LightTestRun.h"
#include "tools/lights/LightsOptions.h"

namespace {

enum ExitCode { kFound = 0, kNoDriver = 1, kUsage = 2, kNoLight = 3, kRefused = 4, kStopped = 130 };

volatile long g_Stop = 0;

BOOL WINAPI OnConsoleControl(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    InterlockedExchange(&g_Stop, 1);
    return TRUE;
}

const char* Architecture() { return sizeof(void*) == 8 ? "x64" : "x86"; }

// Pulses every light in turn, saying each one's outcome as it ends.
int TestEveryLight(const LightInventory& inventory) {
    WriteText(StdStream::Out, "Each light in turn, full and dark for two seconds, then given back:\n");
    int code = kFound;
    for (const InventoryGpu& gpu : inventory.gpus) {
        for (const InventoryLight& light : gpu.lights) {
            WriteText(StdStream::Out, "  Display " + std::to_string(gpu.display) + ", GPU " + std::to_string(gpu.gpu) +
                                          ", " + light.name + ": ");
            const LightTestOutcome outcome = TestLight(gpu, light, &g_Stop);
            WriteText(StdStream::Out, LightTestText(outcome) + "\n");
            if (outcome.result == LightTestResult::kStopped) return kStopped;
            if (outcome.result != LightTestResult::kTaken) code = kRefused;
        }
    }
    return code;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const Utf8Arguments arguments(argc, argv);
    LightsOptions options;
    std::string error;
    if (!ParseLightsOptions(arguments.Count(), arguments.Values(), options, error)) {
        WriteText(StdStream::Err, "glowmeter-lights: " + error + "\n" + LightsUsage());
        return kUsage;
    }
    if (options.help) {
        WriteText(StdStream::Out, LightsUsage());
        return kFound;
    }

    WriteText(StdStream::Out, std::string("glowmeter-lights ") + GLOWMETER_VERSION_TEXT + " (" + Architecture() + ")\n");
    LightInventory inventory;
    std::string problem;
    if (!TakeLightInventory(inventory, problem)) {
        WriteText(StdStream::Err, "glowmeter-lights: " + problem + "\n");
        return kNoDriver;
    }
    WriteText(StdStream::Out, InventoryText(inventory));
    if (inventory.LightCount() == 0) return kNoLight;
    if (!options.test) return kFound;
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
    return TestEveryLight(inventory);
}
