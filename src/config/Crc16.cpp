/*
 * Computes CRC-16 bit by bit, lowest bit first, without a lookup table; an empty input gives
 * 0xFFFF unchanged.
 */
#include "config/Crc16.h"

namespace tkx::config {

std::uint16_t Crc16(std::string_view bytes) {
    std::uint16_t crc = 0xFFFF;
    for (char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) ? static_cast<std::uint16_t>(crc >> 1 ^ 0xA001) : crc >> 1;
        }
    }
    return crc;
}

}  // namespace tkx::config
