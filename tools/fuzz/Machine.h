#pragma once
// The machine a case runs on, as the simulated driver pretends it: GPUs with their lights,
// displays that reach them, and driver operations forced to fail. From it and the settings
// the case gave the plug-in, the fuzzer knows which lights the enabled slots name, and so
// which sets are wrong.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "settings/PluginCfg.h"
#include "tools/fuzz/Random.h"
#include "tools/fuzz/Tally.h"

namespace fuzz {

struct GpuShape {
    bool logo = false;
    bool sli = false;
    int zones = 0;
};

// One slot's keys as the plug-in reads them from its settings file.
struct SlotKeys {
    int32_t enable = 0;
    uint32_t display = 0;
    uint32_t gpu = 0;
    int32_t attribute = 0;
    int32_t channel = 0;
};
using Slots = std::array<SlotKeys, kDeviceSlots>;

// A light: the simulated GPU's id and the attribute (kAttributeZones for its zones).
using Light = std::pair<int, int32_t>;
using Lights = std::set<Light>;

class Machine {
public:
    // A machine of one to four GPUs reached through one to three displays, each GPU with a
    // random set of lights, now and then a driver operation that fails.
    static Machine Random(fuzz::Random& random);

    // Makes the simulated driver this machine, with an empty call log.
    void Install() const;

    int GpuCount() const { return static_cast<int>(gpus_.size()); }
    int DisplayCount() const { return static_cast<int>(displays_.size()); }
    int GpusOn(uint32_t display) const;
    // The GPU a slot's display and GPU index reach (-1: none).
    int GpuAt(uint32_t display, uint32_t gpu) const;
    bool HasLight(int gpuId, int32_t attribute) const;
    // The lights that enabled slots with a channel name and the machine has.
    Lights Named(const Slots& slots) const;
    // The GPU a driver handle names (-1: a handle the driver never gave out).
    int GpuOfHandle(uint64_t handle) const;

    // Looks at every call that reached the driver since the last look (and clears the log):
    // each brightness set made by a frame must be inside a run, on a named light, at 0..100.
    void JudgeFrameSets(const Lights& named, bool inRun, Tally& tally) const;

private:
    std::vector<GpuShape> gpus_;
    std::vector<std::vector<int>> displays_;
    std::vector<std::pair<uint32_t, int32_t>> failures_;
    std::vector<uint32_t> hidden_;
};

// The slots' keys in the settings file at `path`, read as the plug-in reads them.
Slots ReadSlots(const std::wstring& path);
// Whether the settings file turns the diagnostic path on.
bool ReadsDebug(const std::wstring& path);

}  // namespace fuzz
