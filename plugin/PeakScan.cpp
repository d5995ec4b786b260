#include "plugin/PeakScan.h"

#include "plugin/ChannelPeakSse2.h"
#include "plugin/MeterMath.h"
#include "support/CpuFeatures.h"

namespace {

#if defined(GLOWMETER_SSE2_SCAN)
// Asked once, when the module is loaded (before the host can call Render): a constant of
// namespace scope, so no guard is taken at each call.
const bool g_HasSse2 = CpuHasSse2();
#endif

}  // namespace

int FastChannelPeak(const unsigned char* row) {
#if defined(GLOWMETER_SSE2_SCAN)
    if (g_HasSse2) return ChannelPeakSse2(row);
#endif
    return ChannelPeak(row);
}
