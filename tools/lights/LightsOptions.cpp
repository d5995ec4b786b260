/*
 * Holds the help text and the command-line parser. ParseLightsOptions sets a flag for each option
 * it knows and stops with an error at the first argument it does not know. Flags set before that
 * argument stay set in `options`.
 */
#include "tools/lights/LightsOptions.h"

#include <cstring>

const char* LightsUsage() {
    return "usage: glowmeter-lights [--test]\n"
           "Lists what the NVIDIA driver tells Glowmeter: the driver's version, every display and\n"
           "GPU, and each light a GPU answers for: the board logo (\"Video Card\"), the SLI bridge\n"
           "(\"SLI Cable\") and the illumination zones (\"Light Zones\") with the kind of each zone\n"
           "(RGB, RGBW, fixed colour, single colour). A light's Display and GPU are the Display\n"
           "Number and Processor Number of Glowmeter's settings. Paste the report into a bug report.\n"
           "\n"
           "  --test  also pulse each light in turn, full and dark for two seconds, so you see\n"
           "          which it is, then give it back, and print how long each set took the driver\n"
           "          (lowest, median, highest)\n"
           "  --help  show this text\n"
           "\n"
           "Exit codes: 0 lights found (with --test: every set taken), 1 no NVIDIA driver or it\n"
           "did not start, 2 wrong command line, 3 the driver answers but no GPU has a light,\n"
           "4 the driver refused a light's test, 130 stopped with Ctrl+C (the light given back).\n";
}

bool ParseLightsOptions(int argc, const char* const* argv, LightsOptions& options, std::string& error) {
    // Starts at 1 to skip the program name; repeating an option just sets its flag again.
    for (int i = 1; i < argc; ++i) {
        const char* name = argv[i];
        if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0) {
            options.help = true;
        } else if (std::strcmp(name, "--test") == 0) {
            options.test = true;
        } else {
            // "-x" gives "unknown option -x" and "foo" gives "unknown argument foo"; an empty
            // argument has '\0' first, so it is reported as an argument.
            error = std::string(name[0] == '-' ? "unknown option " : "unknown argument ") + name;
            return false;
        }
    }
    return true;
}
