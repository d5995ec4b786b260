#pragma once
// What a fuzzing run found, counted by kind, with the seed of the case that found it. Each
// finding prints a line naming the case and how to replay it (the first few of each kind;
// all are counted), and the run ends with one summary line that scripts/fuzz reads. Any
// thread may report (the watchdog and the exception handlers do).
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace fuzz {

enum class Finding : int {
    kCrash,            // the process died in a case (an exception nobody handled)
    kHang,             // a call did not return within its deadline
    kAccessViolation,  // an access violation was raised, handled or not
    kFileChanged,      // a file in the fuzzer's folder changed, appeared or went during a case
    kWrongLight,       // a light was set that no enabled slot names
    kWrongLevel,       // a brightness outside 0..100 was set
    kSetOutsideRun,    // a light was set by a frame outside a run
    kResourcesLeft,    // the plug-in left something behind once it was freed
    kWrongResult,      // another result the fuzzer can tell is wrong (a call's own contract)
    kCount,
};

class Tally {
public:
    explicit Tally(const std::string& mode);
    ~Tally();
    Tally(const Tally&) = delete;
    Tally& operator=(const Tally&) = delete;

    const std::string& Mode() const { return mode_; }
    void StartCase(uint64_t seed);
    uint64_t CaseSeed() const { return caseSeed_.load(); }
    uint64_t Cases() const { return cases_.load(); }

    void Report(Finding kind, const std::string& detail);
    // While muted, findings are neither counted nor told (a case played again to confirm one).
    void Mute(bool muted) { muted_.store(muted); }
    // Things that are no finding but tell what the cases reached.
    void CountBox() { boxes_.fetch_add(1); }
    void CountDialog() { dialogs_.fetch_add(1); }
    void CountFrame(double ms);

    long Count(Finding kind) const { return counts_[static_cast<int>(kind)].load(); }
    bool AnyFinding() const;
    // "summary mode=... cases=... crashes=... ...": one line, the last the run prints.
    void PrintSummary();
    // Prints a line of the run's own output (serialised with the findings).
    void Print(const std::string& line);

private:
    std::string mode_;
    CRITICAL_SECTION printing_;
    std::atomic<bool> muted_{false};
    std::atomic<uint64_t> caseSeed_{0};
    std::atomic<uint64_t> cases_{0};
    std::atomic<long> counts_[static_cast<int>(Finding::kCount)] = {};
    std::atomic<long> boxes_{0};
    std::atomic<long> dialogs_{0};
    std::atomic<long> frames_{0};
    std::atomic<long> longestFrameUs_{0};
};

// "0x0123456789abcdef"
std::string SeedText(uint64_t seed);

}  // namespace fuzz
