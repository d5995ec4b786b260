#pragma once
// One light of a GPU, of one kind (the board logo, the SLI bridge, the illumination zones):
// the interface that every kind implements in a file of its own, and that CNVGF calls through
// for the light it holds. The kinds, with their codes and names, are listed in
// gpu/LightKindList.h; how to add one: docs/DESIGN.md, "How to add a light kind".
//
// The GPU is passed to every call, as CNVGF holds it at that moment, so a light addresses
// whatever GPU its object has selected. A light lives in its object's storage (LightStorage),
// never on the heap; it may keep the driver's records there, so a set puts none on the stack.
#include <cstddef>
#include <new>

#include "gpu/NvApi.h"
#include "meter/ZoneColour.h"

class Light {
public:
    virtual ~Light() = default;

    // Whether the GPU has this light: the query that comes before every set.
    virtual bool Supported(NvPhysicalGpuHandle gpu) = 0;
    // Makes the light ready for the run's sets, after the query said yes (the zones read the
    // user's lighting here); false when it can't be set.
    virtual bool Open(NvPhysicalGpuHandle gpu) = 0;
    // The light at `level` percent (0..100), in the colour UseColour gave it.
    virtual bool Set(NvPhysicalGpuHandle gpu, unsigned level) = 0;
    // The colour of the sets that follow (the slot's zone colour key): the user's own, one
    // colour, or a colour by level. No driver call. A kind that shows one colour of its own
    // (the logo, the SLI bridge) keeps it: this default leaves its sets as they are.
    virtual void UseColour(const ZoneColour& colour) { (void)colour; }
    // Gives the user's lighting back at the end of the run's sets (once; a light that never
    // changed it writes nothing); false when it can't. A kind without lighting of the user's
    // own has nothing to give back.
    virtual bool GiveBack(NvPhysicalGpuHandle gpu) = 0;
    // True when boards take this light's sets only so often and ignore the ones that come
    // sooner (the zones): a run then sends one set per update, the level the update ends on,
    // never two within the gap (the ZoneGap setting, plugin/ZoneSchedule.h). A light whose
    // every set counts gets the level, then the level over the decay, at once.
    virtual bool Spaced() const = 0;
    // What the last support query found, in a few words for a person ("board logo",
    // "3 zones: RGB, RGBW, single colour"), written into `text` of `size` characters, always
    // terminated. No driver call.
    virtual void Describe(char* text, size_t size) const = 0;
};

// The room for one light inside a CNVGF, as big as the largest kind needs (gpu/MakeLight.cpp
// checks that every kind fits).
constexpr size_t kLightStorageSize = 18 * 1024;

// Its alignment, a number of its own: std::max_align_t is not one type on every compiler's
// include order (32-bit MinGW has 8 or 16 by which stddef.h comes first), and a CNVGF laid out
// two ways in two files of one DLL put the run's eight objects where the code did not look.
constexpr size_t kLightStorageAlignment = 16;

struct LightStorage {
    alignas(kLightStorageAlignment) unsigned char bytes[kLightStorageSize];
};
