/*
 * Paces frames by milliseconds since construction; WaitUntil dispatches this thread's messages
 * while waiting, SleepUntil does not.
 */
#include "tools/host/FrameClock.h"

#include "support/FineClock.h"

FrameClock::FrameClock() : start_(FineClockMs()) {}

uint64_t FrameClock::ElapsedMs() const { return static_cast<uint64_t>(FineClockMs() - start_); }

void FrameClock::WaitUntil(uint64_t ms) const {
    for (;;) {
        // Pumping first dispatches waiting messages even when the time has already come.
        PumpMessages();
        const uint64_t now = ElapsedMs();
        if (now >= ms) return;
        // Wakes early on any input; the loop then pumps and checks again.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(ms - now), QS_ALLINPUT);
    }
}

void FrameClock::SleepUntil(uint64_t ms) const {
    // The clock is read again after each Sleep until it has reached `ms`.
    for (uint64_t now = ElapsedMs(); now < ms; now = ElapsedMs()) Sleep(static_cast<DWORD>(ms - now));
}

void PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}
