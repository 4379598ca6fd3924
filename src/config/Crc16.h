// CRC-16/MODBUS: start value 0xFFFF, reflected polynomial 0xA001, no final XOR; the check sum of
// the configuration text inside an encrypted file.
#pragma once

#include <cstdint>
#include <string_view>

namespace tkx::config {

std::uint16_t Crc16(std::string_view bytes);

}  // namespace tkx::config
