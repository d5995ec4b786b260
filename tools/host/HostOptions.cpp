/*
 * Parses the host's command line into HostOptions in one pass: flags set a field, options with a
 * value read the next argument and step past it, and a positional argument names the plug-in when
 * it ends in ".dll" and none is set yet, otherwise the track. Each value reader checks its whole
 * text, and the first mistake returns false with a message naming the option. A track is needed
 * unless help, the module list or the settings dialog is asked for.
 */
#include "tools/host/HostOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

// The --host names listed here are the ones ReadPattern accepts.
const char kHostUsage[] =
    "usage: glowmeter-host [options] [plugin.dll] track.wav\n"
    "  Plays a WAV file (PCM 8, 16 or 24-bit, mono or stereo) into a Winamp visualization\n"
    "  plug-in, by default vis_glowmeter.dll beside this program.\n"
    "options:\n"
    "  --plugin PATH  the plug-in DLL to load\n"
    "  --module N     run module N (default 0)\n"
    "  --list         list the plug-in's modules and stop\n"
    "  --config       open the module's settings dialog and stop\n"
    "  --config-at S  open the settings when the track reaches S seconds (also: press c)\n"
    "  --keep-rendering S\n"
    "                 after the track, go on rendering its last rows for S seconds, as\n"
    "                 players other than Winamp do once the music stops\n"
    "  --fast         render as fast as possible instead of in real time\n"
    "  --csv FILE     write each light's level (on the simulated driver) and the music's\n"
    "                 loudness, frame by frame, to FILE, a new CSV file (scripts/plot draws it)\n"
    "  --host NAME    run the module as this kind of player does:\n"
    "                   winamp   Winamp's visualization thread, a frame every delayMs (default)\n"
    "                   decoder  the settings first, then a frame from the decoder thread for\n"
    "                            every chunk of sound (about 77 a second), whatever delayMs\n"
    "                   wrapper  a thread of its own, a frame every delayMs, a few silent frames\n"
    "                            after the track; the settings from another thread\n"
    "  --idle S       after the track, keep the module on for S seconds without frames\n"
    "  --frames N     stop after N frames\n"
    "  --help         show this text\n";

namespace {

bool EndsWithDll(const char* text) {
    const size_t n = std::strlen(text);
    if (n < 4) return false;
    const char* tail = text + n - 4;
    // OR with 0x20 turns ASCII capitals to lower case and leaves lower-case letters, so ".DLL",
    // ".Dll" and ".dll" all match; the dot is compared as is.
    return tail[0] == '.' && (tail[1] | 0x20) == 'd' && (tail[2] | 0x20) == 'l' && (tail[3] | 0x20) == 'l';
}

// A whole decimal number from 0 to `limit`.
bool ReadCount(const char* text, long long limit, long long& value) {
    // A leading digit is required because strtoll would accept leading spaces and a sign: "-1" and
    // " 5" are refused, and so is a missing value (null when the option was last).
    if (!text || *text < '0' || *text > '9') return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    // ERANGE marks overflow, a trailing character ("3x") leaves `end` short of the terminator, and
    // anything above `limit` is refused.
    if (errno != 0 || *end != '\0' || v > limit) return false;
    value = v;
    return true;
}

// Seconds as a whole or decimal number (2, 2.5), to the millisecond.
bool ReadSeconds(const char* text, long long& ms) {
    // The same digit test: "0.5" is read, ".5" and "-1" are refused.
    if (!text || *text < '0' || *text > '9') return false;
    char* end = nullptr;
    errno = 0;
    const double seconds = std::strtod(text, &end);
    // Refusing more than 1e9 seconds keeps the milliseconds well inside long long.
    if (errno != 0 || *end != '\0' || seconds > 1e9) return false;
    // Rounded to the nearest millisecond: "2.5" gives 2500, "0.0004" gives 0; strtod also reads an
    // exponent, so "1e3" gives 1000000.
    ms = static_cast<long long>(seconds * 1000.0 + 0.5);
    return true;
}

// Only the exact lower-case names are taken; a null text becomes "" and fails.
bool ReadPattern(const char* text, HostPattern& pattern) {
    const std::string name = text ? text : "";
    if (name == "winamp")
        pattern = HostPattern::kWinamp;
    else if (name == "decoder")
        pattern = HostPattern::kDecoder;
    else if (name == "wrapper")
        pattern = HostPattern::kWrapper;
    else
        return false;
    return true;
}

bool Fail(std::string& error, const std::string& reason) {
    error = reason;
    return false;
}

}  // namespace

bool ParseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error) {
    // Reset first, so nothing from an earlier parse remains in `options`.
    options = HostOptions{};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Null for the last argument, so an option placed last reports its missing value instead
        // of reading past argv.
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        long long number = 0;
        if (arg == "--fast") {
            options.fast = true;
        } else if (arg == "--list") {
            options.list = true;
        } else if (arg == "--config") {
            options.config = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--plugin") {
            if (!next) return Fail(error, "--plugin needs a path");
            // A later --plugin replaces a plug-in named by position, and the other way round only
            // while none is set.
            options.plugin = argv[++i];
        } else if (arg == "--module") {
            if (!ReadCount(next, 1000000, number)) return Fail(error, "--module needs a module number (0, 1, ...)");
            options.module = static_cast<int>(number);
            // Steps past the value just read.
            ++i;
        } else if (arg == "--config-at") {
            if (!ReadSeconds(next, options.configAtMs)) return Fail(error, "--config-at needs a time in seconds");
            ++i;
        } else if (arg == "--host") {
            if (!ReadPattern(next, options.pattern)) return Fail(error, "--host needs winamp, decoder or wrapper");
            ++i;
        } else if (arg == "--idle") {
            if (!ReadSeconds(next, options.idleMs)) return Fail(error, "--idle needs a time in seconds");
            ++i;
        } else if (arg == "--keep-rendering") {
            if (!ReadSeconds(next, options.keepRenderingMs))
                return Fail(error, "--keep-rendering needs a time in seconds");
            ++i;
        } else if (arg == "--csv") {
            if (!next || !*next) return Fail(error, "--csv needs a file");
            options.csv = argv[++i];
        } else if (arg == "--frames") {
            if (!ReadCount(next, 1000000000000LL, number)) return Fail(error, "--frames needs a frame count");
            options.maxFrames = number;
            ++i;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Fail(error, "unknown option " + arg);
        } else if (EndsWithDll(argv[i]) && options.plugin.empty()) {
            options.plugin = arg;
        } else if (options.track.empty()) {
            options.track = arg;
        } else {
            return Fail(error, "more than one track given (" + options.track + ", " + arg + ")");
        }
    }
    // Checked after every argument is read, so flags may come anywhere on the line.
    if (!options.help && !options.list && !options.config && options.track.empty())
        return Fail(error, "no track given");
    return true;
}
