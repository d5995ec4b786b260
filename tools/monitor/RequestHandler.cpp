/*
 * Checks one fixed-size light message in place and counts it as malformed, dropped or answered. It
 * drops every dropEvery-th valid request when dropEvery is non-zero. Otherwise it writes the
 * configured status into the message, and only a status of 1 passes the change on to the light
 * view.
 */
#include "tools/monitor/RequestHandler.h"

#include <cstring>

#include "gpu/LightKinds.h"
#include "tools/common/LightView.h"

namespace {

// Reads the little-endian 32-bit field at `offset`, whatever the machine's byte order.
int32_t Field(const uint8_t* bytes, int offset) {
    uint32_t value = 0;
    // Shifts in from the highest byte down, so bytes 01 00 00 00 read as 1 on any host.
    for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[offset + i];
    return static_cast<int32_t>(value);
}

void SetField(uint8_t* bytes, int offset, int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    // Writes the lowest byte first, the reverse of Field's reading order.
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(bits >> (8 * i));
}

bool IsRequest(const uint8_t* bytes, int length) {
    // The length is checked before any field is read.
    if (length != kLightMessageSize) return false;
    const int32_t attribute = Field(bytes, kLightAttributeOffset);
    const int32_t level = Field(bytes, kLightLevelOffset);
    return Field(bytes, kLightCommandOffset) == kLightCommandSetIllumination && Field(bytes, kLightDisplayOffset) >= 0 &&
           Field(bytes, kLightGpuOffset) >= 0 && FindLightKind(attribute) != nullptr && level >= 0 &&
           level <= 100;
}

}  // namespace

bool RequestHandler::Handle(uint8_t* bytes, int length) {
    if (!IsRequest(bytes, length)) {
        ++counts.malformed;
        return false;
    }
    ++counts.requests;
    // With dropEvery 3, requests 3, 6 and 9 are dropped: they count as requests but not as
    // answered; 0 turns dropping off.
    if (dropEvery != 0 && counts.requests % dropEvery == 0) {
        ++counts.dropped;
        return false;
    }
    // Only a change the service reports as done reaches the view.
    if (status == 1)
        LightView_Changed(static_cast<unsigned>(Field(bytes, kLightDisplayOffset)),
                          static_cast<unsigned>(Field(bytes, kLightGpuOffset)), Field(bytes, kLightAttributeOffset),
                          static_cast<unsigned>(Field(bytes, kLightLevelOffset)));
    // The status is written back whatever its value, so a refusal is still answered.
    SetField(bytes, kLightStatusOffset, status);
    ++counts.answered;
    return true;
}
