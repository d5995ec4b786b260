/*
 * Runs one plug-in module on its own thread, from load to Quit, taking each frame's rows from a
 * FrameSource. Start creates the thread, which runs Load, Prepare, Starting, Init, the frame loop,
 * the idle spell and Quit. The local VisPlugin frees the DLL on that same thread when Run returns.
 * Only that thread writes the result, so it is read after Wait.
 */
#include "tools/host/VisThread.h"

#include "support/FineClock.h"
#include "tools/host/VisPlugin.h"

VisThread::VisThread(const VisRunOptions& options, FrameSource& source) : options_(options), source_(source) {}

VisThread::~VisThread() {
    // A thread that was never started leaves nothing to stop or close.
    if (!thread_) return;
    RequestStop();
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
}

bool VisThread::Start() {
    // Each object runs once: a second Start fails.
    if (thread_) return false;
    thread_ = CreateThread(nullptr, 0, &VisThread::Main, this, 0, &threadId_);
    return thread_ != nullptr;
}

bool VisThread::Wait(DWORD timeoutMs) { return thread_ && WaitForSingleObject(thread_, timeoutMs) == WAIT_OBJECT_0; }

DWORD WINAPI VisThread::Main(void* self) {
    static_cast<VisThread*>(self)->Run();
    return 0;
}

void VisThread::Run() {
    VisPlugin plugin;  // loaded on this thread, freed on this thread when the run is over
    if (!plugin.Load(options_.plugin, options_.mainWindow, result_.error)) return;
    winampVisModule* module = plugin.Prepare(options_.module, options_.mainWindow, result_.error);
    if (!module) return;
    source_.Starting(*module);
    result_.initResult = module->Init(module);
    // A module whose Init fails is neither rendered nor quit.
    if (result_.initResult != 0) return;
    Loop(*module);
    Idle();
    if (options_.quitAtEnd) module->Quit(module);
}

void VisThread::Idle() {
    const double start = FineClockMs();
    // An idleMs of zero or less skips the spell entirely.
    while (!stop_ && FineClockMs() - start < options_.idleMs) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(10);
    }
}

void VisThread::Loop(winampVisModule& module) {
    // A module asking for no delay still leaves the processor to others between frames.
    const DWORD delayMs = options_.fullSpeed ? 0 : static_cast<DWORD>(module.delayMs > 0 ? module.delayMs : 1);
    // Each turn either dispatches one message or renders one frame, so waiting messages are
    // drained before the next frame.
    while (!stop_) {
        MSG message;
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
            continue;
        }
        if (source_.Paused()) {
            // Even with fullSpeed, a pause still sleeps 1 ms per turn.
            Sleep(delayMs ? delayMs : 1);
            continue;
        }
        if (!source_.NextFrame(module)) break;
        const double start = FineClockMs();
        module.Render(&module);
        const double took = FineClockMs() - start;
        // Only the Render call is timed; the sleep is excluded.
        if (took > result_.longestRenderMs) result_.longestRenderMs = took;
        ++result_.frames;
        source_.Rendered();
        if (delayMs) Sleep(delayMs);
    }
}
