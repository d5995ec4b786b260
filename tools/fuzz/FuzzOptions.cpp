/*
 * Parses the fuzzer's command line into FuzzOptions and holds the usage text and the list of mode
 * names. ParseFuzzOptions walks the arguments in order. It settles each argument by checking, in
 * turn, for help, then the one flag, then whether a value follows, then the options that take
 * text, and last the options that take a number through Number. Only after the loop does it
 * require the mode to be one of kFuzzModes, and help returns before that check.
 */
#include "tools/fuzz/FuzzOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace fuzz {

// The header declares this array with exactly five entries, so adding a mode means changing both
// sizes; ParseFuzzOptions only checks that the given mode is one of these names.
const char* const kFuzzModes[5] = {"settings", "host", "calls", "exports", "service"};

const char kFuzzUsage[] =
    "usage: glowmeter-fuzz --mode MODE [--seconds N] [--cases N] [--seed S] [--folder DIR]\n"
    "                      [--progress FILE] [--private-network]\n"
    "       glowmeter-fuzz --mode MODE --replay SEED [--folder DIR] [--private-network]\n"
    "Runs random cases against the plug-in beside this program and counts what goes wrong:\n"
    "crashes, hangs, access violations, files changed by a run, lights set that no enabled\n"
    "slot names, brightness outside 0..100, frames that set lights outside a run, resources\n"
    "left after the plug-in is freed, and results the calls' own contracts rule out.\n"
    "Modes:\n"
    "  settings  mutated settings files (bad values, long lines, binary bytes, duplicates,\n"
    "            byte-order marks, empty files, a folder or a held file of that name)\n"
    "  host      odd host records (sample rate, channels, rows, owner window, waveforms)\n"
    "  calls     the entries in any order (frames outside a run, double Init and Quit, module\n"
    "            indexes out of range, the settings dialog, the DLL freed during a run)\n"
    "  exports   the exported CSTR, INIFILE and WS32LIB_ calls with random arguments\n"
    "  service   the diagnostic path against a misbehaving service on 127.0.0.1:30000; needs\n"
    "            --private-network (a network of the process's own, no other program's port)\n"
    "  --seconds N        run cases for N seconds (default 60)\n"
    "  --cases N          stop after N cases\n"
    "  --seed S           the run's seed, decimal or 0x hex (default 1); the same seed gives the\n"
    "                     same cases\n"
    "  --replay SEED      run only the case with this seed (as a finding names it), step by step\n"
    "  --folder DIR       the folder of the fuzzer's own (made when missing; an existing one must\n"
    "                     be empty or the fuzzer's): each case empties it\n"
    "  --progress FILE    keep the index and seed of the case under way in FILE\n"
    "  --private-network  port 30000 of 127.0.0.1 belongs to this process alone\n"
    "The last line is a summary. Exit codes: 0 nothing found, 1 findings, 2 wrong command line\n"
    "or no folder, 3 a hang ended the run, 4 a crash ended it.\n";

namespace {

// Accepts an unsigned number in the base strtoull's base 0 picks (decimal, or hex after 0x, so
// "0x10" gives 16). It rejects null, empty and a leading '-', which strtoull would otherwise wrap
// to a huge value.
bool Number(const char* text, uint64_t& value) {
    if (!text || !*text || *text == '-') return false;
    char* end = nullptr;
    // strtoull only sets errno on failure, so it is cleared first and ERANGE then marks a value
    // over 64 bits.
    errno = 0;
    value = std::strtoull(text, &end, 0);
    // The whole text must be used: "12s" stops at 's' and fails.
    return errno == 0 && end && *end == '\0';
}

}  // namespace

// Reads from argv[0], so the caller passes only the arguments after the program's name. A repeated
// option overwrites the earlier value, so the last one wins.
bool ParseFuzzOptions(int argc, const char* const* argv, FuzzOptions& options, std::string& error) {
    for (int i = 0; i < argc; ++i) {
        const std::string name = argv[i];
        // The next argument is looked at for every name; options that use it skip it with the ++i
        // at the loop's end.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        uint64_t number = 0;
        // Help ends parsing at once: later wrong arguments and a missing mode are not reported.
        if (name == "--help" || name == "-h") {
            options.help = true;
            return true;
        } else if (name == "--private-network") {
            options.privateNetwork = true;
            // The one flag takes no value, so continue skips the ++i that would swallow the next
            // argument.
            continue;
        } else if (!value) {
            error = name + " needs a value";
            return false;
        } else if (name == "--mode") {
            options.mode = value;
        } else if (name == "--folder") {
            options.folder = value;
        } else if (name == "--progress") {
            options.progress = value;
        } else if (!Number(value, number)) {
            error = name + " needs a number, not \"" + value + "\"";
            return false;
        } else if (name == "--seconds") {
            // Seconds come from the integer parse, so only whole numbers are accepted.
            options.seconds = static_cast<double>(number);
        } else if (name == "--cases") {
            options.cases = number;
        } else if (name == "--seed") {
            options.seed = number;
        } else if (name == "--replay") {
            options.replay = true;
            options.replaySeed = number;
        } else {
            error = "unknown option " + name;
            return false;
        }
        // Steps over the value this option used.
        ++i;
    }
    bool known = false;
    // An exact match against each name; an empty mode matches none and gets the "missing" message.
    for (const char* mode : kFuzzModes) known = known || options.mode == mode;
    if (!known) {
        error = options.mode.empty() ? "--mode is missing" : "no mode \"" + options.mode + "\"";
        return false;
    }
    return true;
}

}  // namespace fuzz
