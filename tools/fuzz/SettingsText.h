#pragma once
// Settings files for the cases: well-formed ones that name the machine's lights (and some it
// lacks), and bad ones: huge, negative and non-numeric values, long lines, binary bytes,
// duplicate keys and sections, no line end at the end, a byte-order mark, an empty file, a
// folder or a held file of that name, and byte-level mutations of a good file.
//
// Section names stay below 32,767 characters: Wine's own profile reader faults beyond that.
#include "tools/fuzz/Machine.h"
#include "tools/fuzz/Random.h"
#include "tools/fuzz/Stage.h"

namespace fuzz {

struct SettingsChoice {
    bool debug = false;       // may the file turn the diagnostic path on
    bool debugAlways = false;  // the file always has Debug=1 (the service cases)
};

// A well-formed file: every key of every section, values mostly in range.
SettingsFile GoodSettings(Random& random, const Machine& machine, const SettingsChoice& choice);
// Any file, good or bad.
SettingsFile AnySettings(Random& random, const Machine& machine, const SettingsChoice& choice);

}  // namespace fuzz
