// The 32-bit probe: run once at the start of a test run of the x86 build (probe-32bit), it
// tells whether 32-bit Windows programs run on this machine. Running at all is the answer;
// the line it prints tells it from a loader that ends with 0 without running it.
#include <cstdio>

int main() {
    static_assert(sizeof(void*) == 4, "the probe is built by the x86 build only");
    std::puts("32-bit Windows programs run here");
    return 0;
}
