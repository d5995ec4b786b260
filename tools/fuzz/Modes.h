#pragma once
// The fuzzing modes. Each runs one case from its random generator, which the case's seed
// started, so a seed replays its case.
#include "tools/fuzz/Context.h"
#include "tools/fuzz/Random.h"

namespace fuzz {

// Mutated settings files: a run of a few frames on each.
void SettingsCase(Context& context, Random& random);
// Odd host records: sample rate, channels, rows, owner window, waveforms.
void HostCase(Context& context, Random& random);
// The entries in any order: frames before Init, double Init and Quit, module indexes out of
// range, the settings dialog, the DLL freed in the middle of a run.
void CallCase(Context& context, Random& random);
// The exported CSTR, INIFILE and WS32LIB_ calls with random arguments.
void ExportCase(Context& context, Random& random);
// A run on the diagnostic path against a misbehaving local service on port 30000. The service
// is made before the first case; false when its port can't be had.
bool ServiceReady(Context& context);
void ServiceCase(Context& context, Random& random);

}  // namespace fuzz
