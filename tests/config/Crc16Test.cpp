/*
 * Checks Crc16 against CRC-16/MODBUS results, including the empty input, which leaves the initial
 * value 0xFFFF unchanged.
 */
#include "config/Crc16.h"

#include <gtest/gtest.h>

namespace tkx::config {
namespace {

TEST(Crc16, ModbusValues) {
    struct Case {
        std::string_view bytes;
        std::uint16_t crc;
    };
    for (const Case& c : {
             Case{"123456789", 0x4B37},  // the catalogued check value of CRC-16/MODBUS
             Case{"", 0xFFFF},
             Case{std::string_view("\0", 1), 0x40BF},
             Case{"\x01\x02", 0xE181},
         }) {
        // Prints the input bytes with escapes when a case fails, since some of them are not
        // printable.
        EXPECT_EQ(Crc16(c.bytes), c.crc) << testing::PrintToString(std::string(c.bytes));
    }
}

}  // namespace
}  // namespace tkx::config
