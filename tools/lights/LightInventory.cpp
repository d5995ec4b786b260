/*
 * Checks for the driver library, starts NVAPI and runs the plug-in's light scan with a finder that
 * fills a LightInventory. Each GPU the scan reports appends an entry, and each light it reports is
 * added to the most recent GPU entry, so the scan must report a GPU before that GPU's lights.
 * TakeLightInventory stops at the first of its three failures with a problem text for the user.
 * InventoryText then turns the filled inventory into the report, ending with a summary line.
 */
#include "tools/lights/LightInventory.h"

#include <cstdio>

#include "gpu/CNVGF.h"
#include "gpu/LightScan.h"
#include "gpu/NvApi.h"
#include "tools/common/DriverLibrary.h"

namespace {

// The driver's texts may fill their 64 bytes without a terminator.
std::string ShortText(const char (&text)[64]) {
    // Counts up to the first zero byte, or all 64 when there is none, so a full field still gives
    // a bounded string.
    size_t length = 0;
    while (length < sizeof text && text[length]) ++length;
    return std::string(text, length);
}

class InventoryFinder : public LightFinder {
public:
    explicit InventoryFinder(LightInventory& inventory) : inventory_(inventory) {}

    void FoundGpu(CNVGF& object) override {
        // Only the first GPU found sets the driver version, so the report shows one version for
        // the whole machine.
        if (inventory_.driverVersion.empty()) inventory_.driverVersion = ShortText(object.szDriverVersion);
        // The driver names the adapter by its display; the GPU has a name of its own.
        const std::string listed = ShortText(object.driverVersion.szAdapterString);
        NvAPI_ShortString full = {};
        // The handle is picked by the object's own gpuIndex; if the full-name query fails, the
        // adapter text stands in as the name, and InventoryText then prints no separate listed
        // name.
        const bool named = NvAPI_GPU_GetFullName(object.hGpu[object.gpuIndex], full) == NVAPI_OK;
        // The light list starts empty; FoundLight fills it for this GPU.
        inventory_.gpus.push_back({object.displayIndex, object.gpuIndex, named ? ShortText(full) : listed, listed, {}});
    }

    // Returns true for every light it records.
    bool FoundLight(CNVGF& object, const LightKind& kind) override {
        char found[128];
        object.DescribeLight(found, sizeof found);
        // Uses back(), so it relies on FoundGpu having added this light's GPU first; an empty GPU
        // list here would be undefined behaviour.
        inventory_.gpus.back().lights.push_back({kind.attribute, kind.name, found});
        return true;
    }

private:
    LightInventory& inventory_;
};

// A status as a number, with its name when it is one the plug-in knows.
std::string StatusText(NvAPI_Status status) {
    const char* name = nullptr;
    switch (status) {
        case NVAPI_ERROR: name = "NVAPI_ERROR"; break;
        case NVAPI_LIBRARY_NOT_FOUND: name = "NVAPI_LIBRARY_NOT_FOUND"; break;
        case NVAPI_NO_IMPLEMENTATION: name = "NVAPI_NO_IMPLEMENTATION"; break;
        case NVAPI_NVIDIA_DEVICE_NOT_FOUND: name = "NVAPI_NVIDIA_DEVICE_NOT_FOUND"; break;
        case NVAPI_NOT_SUPPORTED: name = "NVAPI_NOT_SUPPORTED"; break;
        default: break;
    }
    // A status outside the five named ones prints as its number alone, with no parenthesis.
    return std::to_string(status) + (name ? std::string(" (") + name + ")" : "");
}

std::string Plural(int count, const char* one, const char* many) {
    // Plural(1, "light", "lights") gives "1 light"; 0 and 2 give "0 lights" and "2 lights".
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

int LightInventory::LightCount() const {
    int count = 0;
    // Sums the lights of every GPU; with no GPUs the count is 0.
    for (const InventoryGpu& gpu : gpus) count += static_cast<int>(gpu.lights.size());
    return count;
}

bool TakeLightInventory(LightInventory& inventory, std::string& problem) {
    // The library check comes first, so a machine without the driver is never asked to start it.
    if (DriverLibraryMissing(inventory.driverLibrary)) {
        problem = "no NVIDIA driver library at " + inventory.driverLibrary +
                  ": Glowmeter will light nothing. Install NVIDIA's display driver, which puts it there "
                  "(Glowmeter loads the driver from the system folder only).";
        return false;
    }
    const NvAPI_Status status = NvAPI_Initialize();
    if (status != NVAPI_OK) {
        problem = "the NVIDIA driver at " + inventory.driverLibrary + " did not start: NvAPI_Initialize returned " +
                  StatusText(status) + ". Glowmeter will light nothing: is an NVIDIA board in the machine, with "
                  "NVIDIA's driver?";
        return false;
    }
    // The scan fills this object; the interface version is read from it only after a successful
    // scan, so a failed run leaves interfaceVersion empty.
    CNVGF object;
    InventoryFinder finder(inventory);
    if (!ScanLights(object, finder)) {
        problem = "the NVIDIA driver at " + inventory.driverLibrary +
                  " started but does not answer (its interface version, or its entry point): "
                  "Glowmeter will light nothing";
        return false;
    }
    inventory.interfaceVersion = ShortText(object.szInterfaceVersion);
    return true;
}

std::string InventoryText(const LightInventory& inventory) {
    // The driver version is empty when no GPU was found, because only FoundGpu sets it.
    std::string text = "NVIDIA driver " + (inventory.driverVersion.empty() ? "(version unknown)" : inventory.driverVersion) +
                       ", NVAPI \"" + inventory.interfaceVersion + "\", " + inventory.driverLibrary + "\n";
    for (const InventoryGpu& gpu : inventory.gpus) {
        text += "Display " + std::to_string(gpu.display) + ", GPU " + std::to_string(gpu.gpu) + ": " + gpu.name;
        if (gpu.listed != gpu.name) text += " (listed in the settings as \"" + gpu.listed + "\")";
        text += "\n";
        if (gpu.lights.empty()) text += "  no light\n";
        for (const InventoryLight& light : gpu.lights) {
            char line[256];
            // Pads the kind's name to 12 columns; snprintf cuts anything past 255 characters
            // rather than overflow the buffer.
            std::snprintf(line, sizeof line, "  %-12s %s\n", light.name.c_str(), light.found.c_str());
            text += line;
        }
    }
    // No GPU and GPUs without lights get different messages; the count line appears only when at
    // least one light was found.
    if (inventory.gpus.empty()) {
        text += "No display reaches an NVIDIA GPU (displays 0 to 7 and GPUs 0 to 7 were tried).\n";
    } else if (inventory.LightCount() == 0) {
        text += "No GPU has a light Glowmeter can set.\n";
    } else {
        text += Plural(inventory.LightCount(), "light", "lights") + " on " +
                Plural(static_cast<int>(inventory.gpus.size()), "GPU", "GPUs") +
                ". In Glowmeter's settings: Display Number and Processor Number as above, Attribute by its name.\n";
    }
    return text;
}
