#include "plugin/PlayerClock.h"

#include <windows.h>

#include <atomic>

namespace {

unsigned SystemTicks() { return static_cast<unsigned>(GetTickCount()); }

// Read by the render thread's stamp and by the timer's thread; replaced only by tests.
std::atomic<PlayerClockFn> g_Clock{SystemTicks};
std::atomic<unsigned> g_Period{kPlayerTimerPeriodMs};

}  // namespace

unsigned PlayerClockNow() { return g_Clock.load(std::memory_order_relaxed)(); }

PlayerClockFn SetPlayerClock(PlayerClockFn clock) {
    return g_Clock.exchange(clock ? clock : SystemTicks, std::memory_order_relaxed);
}

unsigned PlayerTimerPeriodMs() { return g_Period.load(std::memory_order_relaxed); }

unsigned SetPlayerTimerPeriod(unsigned ms) {
    return g_Period.exchange(ms ? ms : kPlayerTimerPeriodMs, std::memory_order_relaxed);
}
