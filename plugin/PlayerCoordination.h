#pragma once
// Coordination with the HALOSEQ light-show player: pause it while music renders, let it
// resume once no frame has come for PlayerWait seconds.
#include <windows.h>

#include <cstdint>

constexpr unsigned kPlayerPauseMessage = 32772;   // WM_APP + 4
constexpr unsigned kPlayerResumeMessage = 32771;  // WM_APP + 3
constexpr const char* kPlayerWindowClass = "HALOSEQ_CLASS";

// The coordination state. The stamp and the tick touch the two flags, the tick and the wait
// only while they hold the render lock; PlayerStart sets them before the timer runs.
//
// The one-second timer is a thread of the plug-in's own, from PlayerStart to PlayerStop: it
// ticks whichever threads the host calls the entries on and whether or not they dispatch
// messages (a host that renders from its decoder thread, or restarts the run there after an
// Apply, still gets HALOSEQ resumed). It is always ended, and waited for, before the run ends;
// the run holds a reference to this DLL (plugin/ModulePin.h), so the thread can never run in
// a DLL that is gone.
struct PlayerState {
    volatile int32_t renderSeen;         // 1 once a frame was stamped; cleared at start and on resume
    volatile int32_t playerResumed;      // 1 after the resume request went out for idleness
    volatile uint32_t lastRenderTick;    // millisecond count of the latest stamp
    volatile uint32_t waitSeconds;       // PlayerWait as the start or the latest stamp read it
    HANDLE thread;                       // the timer's thread, null while none runs
    HANDLE stop;                         // set to end the thread
    volatile LONG ticks;                 // ticks the thread has made (tests wait for them)
    bool started;                        // between PlayerStart and PlayerStop
};

extern PlayerState g_Player;

void PlayerStart();  // Init: pause request, flags cleared, one-second timer started
void PlayerStop();   // Quit: timer stopped, resume request; the flags stay as they are
bool PlayerStarted();  // true between a PlayerStart and the PlayerStop that ends it
void PlayerStamp();  // end of each frame: note that a frame was rendered, and when
void PlayerTick();   // the timer's work on each tick: resume after the wait, pause on return
