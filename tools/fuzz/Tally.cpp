/*
 * Counts findings by kind in atomics, so any thread may report, and prints the first five of each
 * kind with a replay command built from the current case's seed. StartCase sets the seed that
 * later reports name, so it has to come before a case's findings. All output, findings and summary
 * alike, goes through Print under one critical section, so lines from different threads never
 * interleave.
 */
#include "tools/fuzz/Tally.h"

#include <cstdio>

#include "tools/common/ConsoleText.h"

namespace fuzz {

namespace {

// Every finding is counted; the first few of each kind are told in full.
constexpr long kToldPerKind = 5;

const char* const kNames[] = {
    "crashes",      "hangs",          "access-violations", "files-changed", "wrong-lights",
    "wrong-levels", "sets-outside-run", "resources-left",  "wrong-results",
};
// Keeps the names and the Finding values in step: adding a kind without a name fails to compile.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(Finding::kCount), "a name for each kind");

}  // namespace

std::string SeedText(uint64_t seed) {
    char text[32];
    // Zero-padded to 16 hex digits, so seed 255 prints "0x00000000000000ff".
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(seed));
    return text;
}

Tally::Tally(const std::string& mode) : mode_(mode) { InitializeCriticalSection(&printing_); }

Tally::~Tally() { DeleteCriticalSection(&printing_); }

void Tally::StartCase(uint64_t seed) {
    caseSeed_.store(seed);
    cases_.fetch_add(1);
}

void Tally::Report(Finding kind, const std::string& detail) {
    if (muted_.load()) return;
    // Counted before the limit is checked, so the summary includes findings that were not told:
    // the sixth report of a kind is counted but prints nothing.
    const long count = counts_[static_cast<int>(kind)].fetch_add(1) + 1;
    if (count > kToldPerKind) return;
    const std::string seed = SeedText(caseSeed_.load());
    Print("finding: " + std::string(kNames[static_cast<int>(kind)]) + " in " + mode_ + " case " + seed + ": " +
          detail + "\n  replay: glowmeter-fuzz --mode " + mode_ + " --replay " + seed);
}

void Tally::CountFrame(double ms) {
    frames_.fetch_add(1);
    // Kept in whole microseconds so it fits an atomic long: 12.3456 ms becomes 12345.
    const long us = static_cast<long>(ms * 1000.0);
    long longest = longestFrameUs_.load();
    // Only raises the maximum; when another thread changed it meanwhile, the exchange fails,
    // reloads `longest` and the test is made again.
    while (us > longest && !longestFrameUs_.compare_exchange_weak(longest, us)) {
    }
}

bool Tally::AnyFinding() const {
    for (const auto& count : counts_)
        if (count.load() != 0) return true;
    return false;
}

void Tally::PrintSummary() {
    std::string line = "summary mode=" + mode_ + " cases=" + std::to_string(cases_.load());
    for (int i = 0; i < static_cast<int>(Finding::kCount); ++i)
        line += " " + std::string(kNames[i]) + "=" + std::to_string(counts_[i].load());
    char longest[32];
    // Back to milliseconds with one decimal: 12345 microseconds prints "12.3".
    std::snprintf(longest, sizeof longest, "%.1f", longestFrameUs_.load() / 1000.0);
    line += " frames=" + std::to_string(frames_.load()) + " longest-frame-ms=" + longest +
            " error-boxes=" + std::to_string(boxes_.load()) + " dialogs=" + std::to_string(dialogs_.load());
    Print(line);
}

void Tally::Print(const std::string& line) {
    EnterCriticalSection(&printing_);
    WriteText(StdStream::Out, line + "\n");
    LeaveCriticalSection(&printing_);
}

}  // namespace fuzz
