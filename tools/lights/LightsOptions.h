#pragma once
// The command line of glowmeter-lights.
#include <string>

struct LightsOptions {
    bool test = false;  // pulse each light and time the driver's sets
    bool help = false;
};

// Fills `options` from the arguments; false with a message in `error` on a bad command line.
bool ParseLightsOptions(int argc, const char* const* argv, LightsOptions& options, std::string& error);

// The --help text, with the exit codes.
const char* LightsUsage();
