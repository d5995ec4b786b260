// The pace at which a run sets the lights, whatever the host's, on the simulated driver's model
// of a real board. Three figures, each the plug-in DLL run as a host runs it (loaded, Init,
// frames on the real clock, Quit):
//   (1) driver updates per second for one logo light when the host renders every 10 ms into
//       "Normal response" (a module of 20 updates a second);
//   (2) zone sets the board ignores over 2 s of a track at "High response" (Winamp's pace: a
//       frame, then a sleep of 25 ms) for one zone light, on a board that takes a zone set
//       only 30 ms after the last one it took;
//   (3) Render's longest frame with eight logo and SLI lights on a board whose every driver
//       call takes 5 ms (and 1 ms), a host at 77 frames a second (a decoder's chunks) into
//       "Normal response"; with the median frame, the frames that called the driver, and the
//       time spent in Render per second of music.
// usage: bench_pace [--plugin PATH]  (default: vis_glowmeter.dll beside this program; another
// build of the plug-in gives its figures for comparison). The simulated driver must be in the
// system folder, where the plug-in loads the driver from (nvapi-sim-install puts it there).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gpu/NvApi.h"
#include "support/FineClock.h"
#include "support/ModulePath.h"
#include "tools/host/VisPlugin.h"
#include "tools/nvapi_sim/NvapiSim.h"

namespace {

struct Frames {
    std::vector<double> renderMs;  // each Render's time
    std::vector<int> calls;        // each Render's driver calls
};

// A changing waveform, so every update carries a level.
void Waveform(winampVisModule& module, int frame) {
    std::memset(module.waveformData, 0x9C, sizeof module.waveformData);
    module.waveformData[0][575] = static_cast<unsigned char>((frame * 37) % 128);
    module.waveformData[1][575] = static_cast<unsigned char>((frame * 53) % 128);
}

// Plays `ms` of frames: a host that renders on its clock every `stepMs` (at once when late),
// or Winamp's pace (a frame, then a sleep of delayMs).
Frames Play(winampVisModule& module, double ms, double stepMs, bool winampPace) {
    Frames frames;
    const double start = FineClockMs();
    for (int frame = 0; FineClockMs() - start < ms; ++frame) {
        Waveform(module, frame);
        const int callsBefore = NvSim_CallCount();
        const double before = FineClockMs();
        module.Render(&module);
        frames.renderMs.push_back(FineClockMs() - before);
        frames.calls.push_back(NvSim_CallCount() - callsBefore);
        if (winampPace) {
            Sleep(static_cast<DWORD>(module.delayMs));
            continue;
        }
        const double next = start + (frame + 1) * stepMs;
        const double now = FineClockMs();
        if (next > now) Sleep(static_cast<DWORD>(next - now));
    }
    return frames;
}

// The settings beside the DLL: `slots` lights of one kind, or of the logo and SLI lights by
// turns, each GPU's own; no player coordination, Decay 4.
void WriteSettings(const std::string& path, int slots, int attribute, bool logoAndSli) {
    std::string text = "[GLOBAL]\r\nDecay=4\r\n[HALOSEQ]\r\nEnable=0\r\n";
    for (int i = 0; i < 8; ++i) {
        const int kind = logoAndSli ? i % 2 : attribute;
        const int gpu = logoAndSli ? i / 2 : i;
        text += "[DEVICE" + std::to_string(i) + "]\r\nEnable=" + (i < slots ? "1" : "0") + "\r\nDisplay=0\r\nGPU=" +
                std::to_string(gpu) + "\r\nAttribute=" + std::to_string(kind) + "\r\nChannel=" + (i % 2 ? "2" : "1") +
                "\r\n";
    }
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

// Eight GPUs with both board lights and one zone, the zones taking a set only `zoneGapMs`
// after the last one.
void Machine(uint32_t zoneGapMs) {
    NvSim_Reset();
    int ids[8];
    const uint8_t single[] = {60};
    for (int i = 0; i < 8; ++i) {
        ids[i] = NvSim_AddGpu("Bench GPU", "Bench GPU", 920, 1, 1);
        NvSim_AddZone(ids[i], NV_GPU_CLIENT_ILLUM_ZONE_TYPE_SINGLE_COLOR, NV_GPU_CLIENT_ILLUM_CTRL_MODE_MANUAL, single,
                      1);
        NvSim_SetZoneGap(ids[i], zoneGapMs);
    }
    NvSim_AddDisplay(ids, 8);
}

int CountCalls(uint32_t id, bool ignoredOnly) {
    int count = 0;
    for (int i = 0; i < NvSim_CallCount(); ++i) {
        NvSimCall call = {};
        if (NvSim_GetCall(i, &call) && call.id == id && (!ignoredOnly || call.ignored)) ++count;
    }
    return count;
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(share * static_cast<double>(values.size() - 1))];
}

// A copy of the plug-in in a folder of its own, beside its settings file.
std::string PrepareFolder(const std::string& plugin, std::string& dll) {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    const std::string folder = std::string(temp) + "glowmeter_bench_pace_" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    dll = folder + "\\vis_glowmeter.dll";
    return CopyFileA(plugin.c_str(), dll.c_str(), FALSE) ? folder : std::string();
}

int Measure(const std::string& dll, const std::string& plugin, const std::string& settings) {
    VisPlugin loaded;
    std::string error;
    if (!loaded.Load(dll, nullptr, error)) {
        std::printf("%s\n", error.c_str());
        return 1;
    }
    std::printf("plug-in: %s (%s)\n", plugin.c_str(), loaded.Header().description);

    // (1) One logo light, a host every 10 ms into "Normal response".
    Machine(0);
    WriteSettings(settings, 1, 0, false);
    winampVisModule* normal = loaded.Prepare(0, nullptr, error);
    normal->Init(normal);
    NvSim_ClearCalls();
    const Frames host10 = Play(*normal, 3000, 10, false);
    const int sets = CountCalls(kNvId_GPU_SetIllumination, false);
    normal->Quit(normal);
    std::printf("(1) one logo light, host every 10 ms into \"Normal response\": %.1f updates/s "
                "(%.1f driver sets/s, %.1f frames/s)\n",
                sets / 2 / 3.0, sets / 3.0, static_cast<double>(host10.calls.size()) / 3.0);

    // (2) Zones at "High response" on a board that needs 30 ms between two zone sets.
    Machine(30);
    WriteSettings(settings, 1, 2, false);
    winampVisModule* high = loaded.Prepare(1, nullptr, error);
    high->Init(high);
    NvSim_ClearCalls();
    Play(*high, 2000, 0, true);
    high->Quit(high);
    std::printf("(2) one zone light, 2 s at \"High response\" in Winamp's pace, board gap 30 ms: "
                "%d of %d zone sets ignored\n",
                CountCalls(kNvId_GPU_ClientIllumZonesSetControl, true),
                CountCalls(kNvId_GPU_ClientIllumZonesSetControl, false));

    // (3) Eight logo and SLI lights, 5 ms (and 1 ms) a driver call, a host at 77 frames a second.
    Machine(0);
    WriteSettings(settings, 8, 0, true);
    for (uint32_t callMs : {5u, 1u}) {
        normal->Init(normal);
        NvSim_SetCallTime(callMs);
        NvSim_ClearCalls();
        const Frames decoder = Play(*normal, 3000, 1000.0 / 77, false);
        NvSim_SetCallTime(0);
        normal->Quit(normal);
        double busy = 0;
        int calling = 0;
        for (size_t i = 0; i < decoder.renderMs.size(); ++i) {
            busy += decoder.renderMs[i];
            calling += decoder.calls[i] ? 1 : 0;
        }
        std::printf("(3) eight logo/SLI lights, %u ms a driver call, host at 77 frames/s into \"Normal response\": "
                    "longest frame %.1f ms, median %.1f ms, %d of %zu frames called the driver, %.0f ms in "
                    "Render a second\n",
                    callMs, Percentile(decoder.renderMs, 1.0), Percentile(decoder.renderMs, 0.5), calling,
                    decoder.renderMs.size(), busy / 3.0);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string plugin;
    if (argc == 3 && std::strcmp(argv[1], "--plugin") == 0) {
        plugin = argv[2];
    } else if (argc == 1) {
        char path[MAX_PATH] = "";
        PathBesideModule(nullptr, "vis_glowmeter.dll", path, sizeof path);
        plugin = path;
    } else {
        std::printf("usage: bench_pace [--plugin PATH]\n");
        return 2;
    }
    std::string dll;
    const std::string folder = PrepareFolder(plugin, dll);
    if (folder.empty()) {
        std::printf("cannot copy the plug-in %s\n", plugin.c_str());
        return 1;
    }
    const std::string settings = folder + "\\vis_glowmeter.ini";
    const int code = Measure(dll, plugin, settings);
    DeleteFileA(settings.c_str());
    DeleteFileA(dll.c_str());
    RemoveDirectoryA(folder.c_str());
    return code;
}
