/*
 * Formats random bytes as the channel key's rows and supplies the message shown when none could be
 * drawn.
 */
#include "edit/KeyGeneration.h"

namespace tkx::edit {

std::array<std::string, kKeyRows> ChannelKeyRows(
    std::span<const unsigned char, kChannelKeyBytes> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    constexpr std::size_t kBytesPerRow = kChannelKeyBytes / kKeyRows;
    std::array<std::string, kKeyRows> rows;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        for (std::size_t i = 0; i < kBytesPerRow; ++i) {
            const unsigned char byte = bytes[k * kBytesPerRow + i];
            // Bytes are joined by '-', so a byte 0xA7 adds "A7" and each row of eight bytes has
            // seven dashes.
            if (i > 0) rows[k] += '-';
            rows[k] += kDigits[byte >> 4];
            rows[k] += kDigits[byte & 0x0F];
        }
    }
    return rows;
}

MessageTexts NoRandomMessage() {
    return {"Ошибка генерации ключа шифрации",
            "Система не выдала случайные числа,\r\nключ не изменён. Повторите генерацию"};
}

}  // namespace tkx::edit
