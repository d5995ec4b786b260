#pragma once
// The fuzzer's random numbers: a small generator (SplitMix64) seeded by one case's seed, so a
// seed gives the same case on every build and machine, and a case can be replayed from it.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}

    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 .. n - 1; n must not be 0.
    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(Next() % n); }
    // low .. high, both included.
    int Between(int low, int high) {
        return low + static_cast<int>(Next() % (static_cast<uint64_t>(static_cast<int64_t>(high) - low) + 1));
    }
    bool Percent(uint32_t percent) { return Below(100) < percent; }
    template <typename T, size_t N>
    const T& Pick(const T (&items)[N]) {
        return items[Below(static_cast<uint32_t>(N))];
    }
    // `length` bytes of any value, NUL included.
    std::string Bytes(size_t length) {
        std::string bytes(length, '\0');
        for (char& c : bytes) c = static_cast<char>(Next() & 0xFF);
        return bytes;
    }

private:
    uint64_t state_;
};

// The seed of case `index` of a run started from `runSeed`.
inline uint64_t CaseSeed(uint64_t runSeed, uint64_t index) {
    Random mix(runSeed ^ (index * 0xD1B54A32D192ED03ULL));
    return mix.Next();
}

}  // namespace fuzz
