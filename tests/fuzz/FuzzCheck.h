#pragma once
// What a fuzz target does when a result breaks a promise of the code under test: it says which
// promise, and aborts, so libFuzzer stops the run and keeps the input that broke it.
#include <cstdio>
#include <cstdlib>

inline void FuzzCheck(bool kept, const char* promise) {
    if (kept) return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}
