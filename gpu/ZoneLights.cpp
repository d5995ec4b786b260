#include "gpu/ZoneLights.h"

#include <cstdio>

namespace {

constexpr unsigned kMaxBrightness = 100;

NvU32 ZoneCount(NvU32 reported) {
    return reported < static_cast<NvU32>(NV_GPU_CLIENT_ILLUM_ZONE_NUM_ZONES_MAX)
               ? reported
               : static_cast<NvU32>(NV_GPU_CLIENT_ILLUM_ZONE_NUM_ZONES_MAX);
}

// A zone's kind as a person reads it: which colours it takes.
const char* ZoneKindName(NvU32 type) {
    switch (type) {
        case NV_GPU_CLIENT_ILLUM_ZONE_TYPE_RGB: return "RGB";
        case NV_GPU_CLIENT_ILLUM_ZONE_TYPE_RGBW: return "RGBW";
        case NV_GPU_CLIENT_ILLUM_ZONE_TYPE_COLOR_FIXED: return "fixed colour";
        case NV_GPU_CLIENT_ILLUM_ZONE_TYPE_SINGLE_COLOR: return "single colour";
        default: return nullptr;
    }
}

// A text written piece by piece into a fixed buffer: what doesn't fit is cut, and the text
// stays terminated.
class BoundedText {
public:
    BoundedText(char* text, size_t size) : text_(text), size_(size) {
        if (size_ > 0) text_[0] = '\0';
    }
    void Add(const char* part) {
        while (*part && used_ + 1 < size_) text_[used_++] = *part++;
        if (size_ > 0) text_[used_] = '\0';
    }
    void AddNumber(unsigned number) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%u", number);
        Add(digits);
    }

private:
    char* text_;
    size_t size_;
    size_t used_ = 0;
};

}  // namespace

ZoneLights::ZoneLights() : info_(), saved_(), set_() {}

bool ZoneLights::Supported(NvPhysicalGpuHandle gpu) {
    info_ = NV_GPU_CLIENT_ILLUM_ZONE_INFO_PARAMS_V1();
    info_.version = NV_GPU_CLIENT_ILLUM_ZONE_INFO_PARAMS_VER;
    return NvAPI_GPU_ClientIllumZonesGetInfo(gpu, &info_) == NVAPI_OK && info_.numIllumZones > 0;
}

bool ZoneLights::Open(NvPhysicalGpuHandle gpu) {
    read_ = false;
    saved_ = NV_GPU_CLIENT_ILLUM_ZONE_CONTROL_PARAMS_V1();
    saved_.version = NV_GPU_CLIENT_ILLUM_ZONE_CONTROL_PARAMS_VER;  // bDefault 0: the active values
    if (NvAPI_GPU_ClientIllumZonesGetControl(gpu, &saved_) != NVAPI_OK) return false;
    // A cycling zone's first end point sits where a manual zone's colour does: switching the
    // mode holds the zone at that colour.
    set_ = saved_;
    set_.flags &= ~NV_GPU_CLIENT_ILLUM_ZONE_CONTROL_DEFAULT;
    const NvU32 zones = ZoneCount(set_.numIllumZonesControl);
    for (NvU32 i = 0; i < zones; ++i) set_.zones[i].ctrlMode = NV_GPU_CLIENT_ILLUM_CTRL_MODE_MANUAL;
    read_ = true;
    changed_ = false;
    return true;
}

bool ZoneLights::Set(NvPhysicalGpuHandle gpu, unsigned value) {
    if (!read_) return false;
    const NvU8 brightness = static_cast<NvU8>(value < kMaxBrightness ? value : kMaxBrightness);
    const NvU32 zones = ZoneCount(set_.numIllumZonesControl);
    for (NvU32 i = 0; i < zones; ++i) {
        const int at = NvZoneBrightnessIndex(set_.zones[i].type);
        if (at >= 0) set_.zones[i].data[at] = brightness;
        Colour(set_.zones[i], brightness);
    }
    // Even a refused set may have reached some zones: from here on there is something to give back.
    changed_ = true;
    return NvAPI_GPU_ClientIllumZonesSetControl(gpu, &set_) == NVAPI_OK;
}

// The run's colour on a zone that takes colours; the user's own stays where the run has none.
void ZoneLights::Colour(NV_GPU_CLIENT_ILLUM_ZONE_CONTROL_V1& zone, unsigned level) const {
    Rgb rgb;
    if (!ZoneColourAt(colour_, static_cast<int>(level), &rgb)) return;
    if (zone.type != NV_GPU_CLIENT_ILLUM_ZONE_TYPE_RGB && zone.type != NV_GPU_CLIENT_ILLUM_ZONE_TYPE_RGBW) return;
    zone.data[0] = rgb.red;
    zone.data[1] = rgb.green;
    zone.data[2] = rgb.blue;
    if (zone.type == NV_GPU_CLIENT_ILLUM_ZONE_TYPE_RGBW) zone.data[3] = 0;
}

bool ZoneLights::GiveBack(NvPhysicalGpuHandle gpu) {
    if (!read_) return false;
    read_ = false;
    // A light that was opened but never set leaves the zones to the user: what they changed
    // meanwhile in other lighting software must not be overwritten with what was read.
    if (!changed_) return true;
    return NvAPI_GPU_ClientIllumZonesSetControl(gpu, &saved_) == NVAPI_OK;
}

void ZoneLights::Describe(char* text, size_t size) const {
    BoundedText out(text, size);
    const NvU32 zones = ZoneCount(info_.numIllumZones);
    out.AddNumber(zones);
    out.Add(zones == 1 ? " zone" : " zones");
    for (NvU32 i = 0; i < zones; ++i) {
        out.Add(i == 0 ? ": " : ", ");
        if (const char* kind = ZoneKindName(info_.zones[i].type)) {
            out.Add(kind);
        } else {
            out.Add("type ");
            out.AddNumber(info_.zones[i].type);
        }
    }
}
