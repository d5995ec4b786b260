#pragma once
// glowmeter-fuzz's command line.
#include <cstdint>
#include <string>

namespace fuzz {

struct FuzzOptions {
    std::string mode;           // settings, host, calls, exports or service
    double seconds = 60;        // how long to run cases
    uint64_t cases = 0;         // at most this many cases (0: as many as the time allows)
    uint64_t seed = 1;          // the run's seed; case n's seed is CaseSeed(seed, n)
    bool replay = false;        // run the one case whose seed is replaySeed, told step by step
    uint64_t replaySeed = 0;
    std::string folder;         // the fuzzer's folder of its own (empty: one in the temp folder)
    std::string progress;       // the file that names the case under way (empty: none)
    bool privateNetwork = false;  // the process has a network of its own: port 30000 is free to use
    bool help = false;
};

// Parses the arguments after the program's name; false with the reason on a wrong one.
bool ParseFuzzOptions(int argc, const char* const* argv, FuzzOptions& options, std::string& error);
extern const char kFuzzUsage[];

// The modes by name, in the order scripts/fuzz runs them.
extern const char* const kFuzzModes[5];

}  // namespace fuzz
