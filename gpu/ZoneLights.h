#pragma once
// The illumination zones of one GPU (the lit logo or light bar of current boards), driven as
// one light, "Light Zones": every zone follows the meter's brightness while keeping the colour
// the user gave it. The zones' control as the user left it is read when the light is opened,
// each set writes it in manual mode with the new brightness (a zone cycling through colours is
// held at the colour of its first end point), and the end of the run writes it back as read.
// With a colour of the run's (UseColour: one colour, or a colour by level) the RGB and RGBW
// zones show it instead of their own; an RGBW zone's white stays dark so the colour is pure.
// Zones of one fixed colour, or a single colour, take only the brightness.
// The records live in the object: a set neither allocates nor puts 6 KB on the stack.
#include "gpu/Light.h"

class ZoneLights : public Light {
public:
    ZoneLights();

    // One or more zones reported: the support query that comes before every set.
    bool Supported(NvPhysicalGpuHandle gpu) override;
    // Reads the zones' active control, the user's lighting; false when the driver won't say,
    // and then no set is made.
    bool Open(NvPhysicalGpuHandle gpu) override;
    // Every zone at `value` percent, in manual mode at its colour (the user's, or the run's
    // colour at that level); false without an Open or when the driver refuses.
    bool Set(NvPhysicalGpuHandle gpu, unsigned value) override;
    void UseColour(const ZoneColour& colour) override { colour_ = colour; }
    // Writes back the control as it was read, once, when a set was made since the Open (else
    // writes nothing and is true); false without an Open, or when the driver refuses (the
    // next Open then starts from what the board reports).
    bool GiveBack(NvPhysicalGpuHandle gpu) override;
    // Boards ignore zone sets that come too soon after the last they took.
    bool Spaced() const override { return true; }
    // The zones the support query found, with their kinds: "3 zones: RGB, RGBW, single colour".
    void Describe(char* text, size_t size) const override;

private:
    void Colour(NV_GPU_CLIENT_ILLUM_ZONE_CONTROL_V1& zone, unsigned level) const;

    NV_GPU_CLIENT_ILLUM_ZONE_INFO_PARAMS_V1 info_;
    NV_GPU_CLIENT_ILLUM_ZONE_CONTROL_PARAMS_V1 saved_;  // the user's lighting
    NV_GPU_CLIENT_ILLUM_ZONE_CONTROL_PARAMS_V1 set_;    // what each set writes
    ZoneColour colour_;     // the user's own colours unless the run says otherwise
    bool read_ = false;
    bool changed_ = false;  // a set was made since the Open
};
