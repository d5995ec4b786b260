// The diagnostic datagram as it travels: six 32-bit words, least significant byte first, in
// the order of LIGHTMSG's fields, 24 bytes in all.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "client/LightMessage.h"

namespace {

TEST(LightMessage, ARequestIsSixLittleEndianWords) {
    const LIGHTMSG request = {kLightCommandSetIllumination, 0, 1, 2, 1, 100};
    uint8_t bytes[kLightMessageSize];
    std::memcpy(bytes, &request, sizeof bytes);
    const uint8_t expected[kLightMessageSize] = {3, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0,
                                                 2, 0, 0, 0, 1, 0, 0, 0, 0x64, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof bytes), 0);

    // A reply's status word, and a negative value, read back as the service wrote them.
    const uint8_t reply[kLightMessageSize] = {3, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    LIGHTMSG read;
    std::memcpy(&read, reply, sizeof read);
    EXPECT_EQ(read.command, kLightCommandSetIllumination);
    EXPECT_EQ(read.status, kLightStatusDone);
    EXPECT_EQ(read.display, -1);
}

}  // namespace
