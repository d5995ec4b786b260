/*
 * Builds a random simulated machine, installs it into the NvSim driver simulator, and judges the
 * brightness sets the simulator logged. Random draws the GPUs, displays as lists of GPU indices,
 * and at most one failing and one hidden driver operation. Install resets the simulator and starts
 * an empty call log. ReadSlots reads the settings file with the profile API so Named can compute
 * the lights the enabled slots reach. JudgeFrameSets checks each logged set against those lights
 * and then clears the log.
 */
#include "tools/fuzz/Machine.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "gpu/NvApi.h"
#include "settings/SettingsKeys.h"
#include "tools/nvapi_sim/NvapiSim.h"

namespace fuzz {

namespace {

// The driver operations Random may pick to fail with an error code or to hide.
constexpr uint32_t kFailable[] = {
    kNvId_Initialize,
    kNvId_GetInterfaceVersionString,
    kNvId_EnumNvidiaDisplayHandle,
    kNvId_GetPhysicalGPUsFromDisplay,
    kNvId_GetDisplayDriverVersion,
    kNvId_GPU_QueryIlluminationSupport,
    kNvId_GPU_SetIllumination,
    kNvId_GPU_ClientIllumZonesGetInfo,
    kNvId_GPU_ClientIllumZonesGetControl,
    kNvId_GPU_ClientIllumZonesSetControl,
};

// Only these two calls set brightness; JudgeFrameSets skips every other logged call.
bool IsSet(uint32_t id) { return id == kNvId_GPU_SetIllumination || id == kNvId_GPU_ClientIllumZonesSetControl; }

}  // namespace

Machine Machine::Random(fuzz::Random& random) {
    Machine machine;
    const int gpus = random.Between(1, 4);
    for (int i = 0; i < gpus; ++i) {
        GpuShape gpu;
        gpu.logo = random.Percent(70);
        gpu.sli = random.Percent(40);
        // Four GPUs in ten get one to four zones; the rest have none.
        gpu.zones = random.Percent(40) ? random.Between(1, 4) : 0;
        machine.gpus_.push_back(gpu);
    }
    const int displays = random.Between(1, 3);
    for (int d = 0; d < displays; ++d) {
        std::vector<int> reach;
        // The first display reaches at least one GPU and the others may reach none. The indices
        // may repeat, so with three GPUs a display can be {2, 2}.
        const int count = random.Between(d == 0 ? 1 : 0, gpus);
        for (int i = 0; i < count; ++i) reach.push_back(static_cast<int>(random.Below(static_cast<uint32_t>(gpus))));
        machine.displays_.push_back(reach);
    }
    // The forced result is always negative, from -200 to -1.
    if (random.Percent(15)) machine.failures_.push_back({random.Pick(kFailable), random.Between(-200, -1)});
    if (random.Percent(3)) machine.hidden_.push_back(random.Pick(kFailable));
    return machine;
}

void Machine::Install() const {
    // Reset comes first so nothing of the last case's machine, failures or log remains.
    NvSim_Reset();
    for (size_t i = 0; i < gpus_.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Fuzz GPU %u", static_cast<unsigned>(i));
        // JudgeFrameSets later maps handles back through NvSim_GpuHandle(i), with i as the index
        // into gpus_.
        const int id = NvSim_AddGpu(name, name, 920, gpus_[i].logo ? 1 : 0, gpus_[i].sli ? 1 : 0);
        for (int z = 0; z < gpus_[i].zones; ++z) {
            const uint8_t colour[5] = {static_cast<uint8_t>(40 * z), 200, 30, 90, 60};
            // Zone types cycle through four values starting at the RGB type, and the control mode
            // alternates between manual and piecewise linear.
            const uint32_t type = static_cast<uint32_t>(NV_GPU_CLIENT_ILLUM_ZONE_TYPE_RGB + z % 4);
            NvSim_AddZone(id, type, z % 2 ? NV_GPU_CLIENT_ILLUM_CTRL_MODE_PIECEWISE_LINEAR : NV_GPU_CLIENT_ILLUM_CTRL_MODE_MANUAL,
                          colour, sizeof colour);
        }
    }
    for (const std::vector<int>& reach : displays_) NvSim_AddDisplay(reach.data(), static_cast<int>(reach.size()));
    for (const auto& failure : failures_) NvSim_FailCall(failure.first, failure.second);
    for (uint32_t id : hidden_) NvSim_HideCall(id, 1);
    // Recording is turned on and the log cleared last, so no setup call is judged.
    NvSim_SetRecording(1);
    NvSim_ClearCalls();
}

int Machine::GpusOn(uint32_t display) const {
    return display < displays_.size() ? static_cast<int>(displays_[display].size()) : 0;
}

int Machine::GpuAt(uint32_t display, uint32_t gpu) const {
    // Both indices are bounds-checked, and -1 is returned; HasLight turns it down.
    if (display >= displays_.size() || gpu >= displays_[display].size()) return -1;
    return displays_[display][gpu];
}

bool Machine::HasLight(int gpuId, int32_t attribute) const {
    if (gpuId < 0 || gpuId >= GpuCount()) return false;
    const GpuShape& gpu = gpus_[static_cast<size_t>(gpuId)];
    switch (attribute) {
        case kAttributeLogo: return gpu.logo;
        case kAttributeSli: return gpu.sli;
        case kAttributeZones: return gpu.zones > 0;
        default: return false;
    }
}

Lights Machine::Named(const Slots& slots) const {
    Lights named;
    for (const SlotKeys& slot : slots) {
        // Disabled slots and channels outside kChannelLeft..kChannelBoth name no light.
        if (!slot.enable || slot.channel < kChannelLeft || slot.channel > kChannelBoth) continue;
        const int gpu = GpuAt(slot.display, slot.gpu);
        // A slot names a light only if that GPU has the attribute; two slots naming the same light
        // collapse into one set entry.
        if (HasLight(gpu, slot.attribute)) named.insert({gpu, slot.attribute});
    }
    return named;
}

int Machine::GpuOfHandle(uint64_t handle) const {
    for (int i = 0; i < GpuCount(); ++i)
        if (NvSim_GpuHandle(i) == handle) return i;
    return -1;
}

void Machine::JudgeFrameSets(const Lights& named, bool inRun, Tally& tally) const {
    const int count = NvSim_CallCount();
    for (int i = 0; i < count; ++i) {
        NvSimCall call = {};
        if (!NvSim_GetCall(i, &call) || !IsSet(call.id)) continue;
        const int gpu = GpuOfHandle(call.handle);
        // Zone sets carry no usable attribute, so they are judged as kAttributeZones.
        const int32_t attribute = call.id == kNvId_GPU_ClientIllumZonesSetControl ? kAttributeZones : call.attribute;
        const std::string light = "GPU " + std::to_string(gpu) + " attribute " + std::to_string(attribute);
        // Outside a run every set is a finding. Inside a run only unnamed lights are, and a handle
        // of no GPU (-1) is never named. The level check below applies in both cases, so one call
        // can give two findings.
        if (!inRun)
            tally.Report(Finding::kSetOutsideRun, "a frame outside a run set " + light);
        else if (named.count({gpu, attribute}) == 0)
            tally.Report(Finding::kWrongLight, "a frame set " + light + ", which no enabled slot names");
        if (call.value > 100) tally.Report(Finding::kWrongLevel, light + " set to " + std::to_string(call.value));
    }
    // Clearing makes the next look see only later calls.
    NvSim_ClearCalls();
}

namespace {

// A key's number as the profile functions read it from `path` (`slot` for a slot key), its
// default the table's.
int32_t ReadKeyNumber(const std::wstring& path, SettingId id, int slot) {
    const SettingKey& key = Key(id);
    char section[16];
    KeySection(key, slot, section, sizeof section);
    const std::wstring wideSection(section, section + std::strlen(section));
    const std::wstring wideName(key.name, key.name + std::strlen(key.name));
    // GetPrivateProfileIntW returns a UINT; the cast brings "-1" back as -1, and a missing key
    // gives the table's default for that slot.
    return static_cast<int32_t>(
        GetPrivateProfileIntW(wideSection.c_str(), wideName.c_str(), static_cast<INT>(KeyDefault(key, slot)), path.c_str()));
}

}  // namespace

Slots ReadSlots(const std::wstring& path) {
    Slots slots;
    for (int i = 0; i < kDeviceSlots; ++i) {
        SlotKeys& slot = slots[static_cast<size_t>(i)];
        slot.enable = ReadKeyNumber(path, SettingId::kSlotEnable, i);
        // Negative display or GPU numbers become large unsigned values that fail GpuAt's bounds.
        slot.display = static_cast<uint32_t>(ReadKeyNumber(path, SettingId::kSlotDisplay, i));
        slot.gpu = static_cast<uint32_t>(ReadKeyNumber(path, SettingId::kSlotGpu, i));
        slot.attribute = ReadKeyNumber(path, SettingId::kSlotAttribute, i);
        slot.channel = ReadKeyNumber(path, SettingId::kSlotChannel, i);
    }
    return slots;
}

// The debug key is not a slot key, so slot 0 only fills the argument.
bool ReadsDebug(const std::wstring& path) { return ReadKeyNumber(path, SettingId::kDebug, 0) != 0; }

}  // namespace fuzz
