#pragma once
// What the NVIDIA driver answers, taken through the plug-in's own scan for lights
// (gpu/LightScan.h): the driver's version, each display and GPU the scan selects, and each
// light a GPU answers for, with its kind's name and what the support query found ("board
// logo", "3 zones: RGB, RGBW, single colour").
#include <cstdint>
#include <string>
#include <vector>

struct InventoryLight {
    int32_t attribute;  // the settings' Attribute
    std::string name;   // "Video Card": the settings dialog's name of the kind
    std::string found;  // "board logo", "2 zones: RGB, RGBW"
};

struct InventoryGpu {
    unsigned display;   // the settings' Display Number
    unsigned gpu;       // the settings' Processor Number
    std::string name;   // the GPU's full name
    std::string listed; // the adapter's name, as the settings dialog lists the GPU's lights
    std::vector<InventoryLight> lights;
};

struct LightInventory {
    std::string driverLibrary;     // where the driver library was looked for
    std::string interfaceVersion;  // NVAPI's interface version text
    std::string driverVersion;     // "411.30"; empty when no display reaches a GPU
    std::vector<InventoryGpu> gpus;

    int LightCount() const;
};

// Asks the driver. False, with `problem` saying why in the user's words, when there is no
// driver library or the driver does not start.
bool TakeLightInventory(LightInventory& inventory, std::string& problem);

// The report: the driver, a line per display and GPU with a line per light under it, and the
// count of lights (or what is missing).
std::string InventoryText(const LightInventory& inventory);
