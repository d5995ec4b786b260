#include "plugin/RenderClock.h"

#include <atomic>

#include "support/FineClock.h"

namespace {

double SystemMs() { return FineClockMs(); }

// Read by the rendering thread; replaced only by tests.
std::atomic<RenderClockFn> g_RenderClock{SystemMs};

}  // namespace

double RenderClockNow() { return g_RenderClock.load(std::memory_order_relaxed)(); }

RenderClockFn SetRenderClock(RenderClockFn clock) {
    return g_RenderClock.exchange(clock ? clock : SystemMs, std::memory_order_relaxed);
}
