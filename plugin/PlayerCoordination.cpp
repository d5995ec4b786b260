// The player timer and its state machine. Neither the stamp nor the tick ever waits for the
// render lock: a busy lock costs that frame's stamp or that tick, nothing more.
#include "plugin/PlayerCoordination.h"

#include "plugin/PlayerClock.h"
#include "plugin/PluginState.h"

PlayerState g_Player = {};

namespace {

// The player is looked up anew for every request; without its window nothing is sent.
void PostToPlayer(unsigned message) {
    HWND player = FindWindowA(kPlayerWindowClass, nullptr);
    if (player) PostMessageA(player, message, 0, 0);
}

// A tick every period until the stop is set.
DWORD WINAPI PlayerTimer(void*) {
    while (WaitForSingleObject(g_Player.stop, PlayerTimerPeriodMs()) == WAIT_TIMEOUT) {
        PlayerTick();
        InterlockedIncrement(&g_Player.ticks);
    }
    return 0;
}

void StartTimer() {
    g_Player.stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    g_Player.thread = g_Player.stop ? CreateThread(nullptr, 0, PlayerTimer, nullptr, 0, nullptr) : nullptr;
    // Without a thread no timer runs: the player is still paused now and resumed at the end.
    if (!g_Player.thread && g_Player.stop) {
        CloseHandle(g_Player.stop);
        g_Player.stop = nullptr;
    }
}

// Ends the thread and waits for it: once this returns, no tick runs.
void StopTimer() {
    if (!g_Player.thread) return;
    SetEvent(g_Player.stop);
    WaitForSingleObject(g_Player.thread, INFINITE);
    CloseHandle(g_Player.thread);
    CloseHandle(g_Player.stop);
    g_Player.thread = nullptr;
    g_Player.stop = nullptr;
}

// More than the wait since the last stamp? The difference is taken on unsigned 32-bit values
// so the counter's wrap-around does not matter; the wait is widened so a huge setting cannot
// wrap into a short one.
bool WaitHasPassed(uint32_t now) {
    const uint32_t elapsed = now - g_Player.lastRenderTick;
    const uint64_t wait = static_cast<uint64_t>(g_Player.waitSeconds) * 1000u;
    return elapsed > wait;
}

}  // namespace

void PlayerStart() {
    PostToPlayer(kPlayerPauseMessage);
    g_Player.playerResumed = 0;
    g_Player.renderSeen = 0;
    g_Player.waitSeconds = g_LiveConfig.PlayerWait;
    // An Init without a Quit before it must not leave the former timer ticking as well.
    StopTimer();
    StartTimer();
    g_Player.started = true;
}

void PlayerStop() {
    StopTimer();
    g_Player.started = false;
    PostToPlayer(kPlayerResumeMessage);
}

bool PlayerStarted() { return g_Player.started; }

void PlayerStamp() {
    if (!g_RenderLock.IsCreated() || !g_RenderLock.TryEnter()) return;
    g_Player.renderSeen = 1;
    g_Player.lastRenderTick = PlayerClockNow();
    // The timer's thread reads the wait only here, under the lock: settings handed over to the
    // run (a cancelled dialog's reload) change it from the next frame on.
    g_Player.waitSeconds = g_LiveConfig.PlayerWait;
    g_RenderLock.Leave();
}

void PlayerTick() {
    if (!g_RenderLock.IsCreated() || !g_RenderLock.TryEnter()) return;
    if (g_Player.renderSeen) {
        // The flags change first; the player is looked up afterwards.
        if (g_Player.playerResumed) {
            g_Player.playerResumed = 0;
            PostToPlayer(kPlayerPauseMessage);
        } else if (WaitHasPassed(PlayerClockNow())) {
            g_Player.playerResumed = 1;
            g_Player.renderSeen = 0;
            PostToPlayer(kPlayerResumeMessage);
        }
    }
    g_RenderLock.Leave();
}
