/*
 * Holds one process-wide simulated driver whose state is reached only through Access, a scoped
 * guard that holds the lock for its lifetime, loads the startup scenario on first use, and lets
 * callers record timestamped calls or reset everything.
 */
#include "tools/nvapi_sim/SimDriver.h"

#include "support/FineClock.h"
#include "tools/nvapi_sim/ScenarioFile.h"

namespace nvsim {

namespace {
SimDriver g_driver;
}

SimDriver& Driver() { return g_driver; }

SimDriver::SimDriver() { InitializeCriticalSection(&lock_); }
SimDriver::~SimDriver() { DeleteCriticalSection(&lock_); }

SimDriver::Access::Access(SimDriver& driver) : driver_(driver) {
    EnterCriticalSection(&driver_.lock_);
    if (!driver_.ready_) {
        // Not in DllMain: reading a file under the loader lock is best avoided.
        LoadStartupScenario(driver_.scenario_);
        driver_.ready_ = true;
    }
}

SimDriver::Access::~Access() { LeaveCriticalSection(&driver_.lock_); }

void SimDriver::Access::Record(const NvSimCall& call) {
    if (!driver_.recording_) return;
    // The copy lets the caller's const call be stamped with its answer time.
    NvSimCall stamped = call;
    stamped.answeredMs = FineClockMs();
    driver_.log_.Add(stamped);
}

void SimDriver::Access::Reset() {
    driver_.scenario_.Clear();
    driver_.log_.Clear();
    driver_.recording_ = true;
    // Marking ready keeps a later Access from reloading the startup scenario over the cleared
    // state.
    driver_.ready_ = true;
}

}  // namespace nvsim
