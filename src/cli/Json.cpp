/*
 * Turns UTF-8 text into JSON string literals and a record into a JSON array of its slots.
 * RecordToJson decodes each slot's two texts from Windows-1251 before quoting them and writes the
 * numbers with std::to_string.
 */
#include "cli/Json.h"

#include <cstdio>

#include "config/Cp1251.h"

namespace tkx::cli {
std::string JsonString(std::string_view utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        // Only the quote and the backslash take a backslash; bytes from 0x80 up pass unchanged.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", u);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

namespace {

std::string Text(const std::string& cp1251) { return JsonString(config::Cp1251ToUtf8(cp1251)); }

}  // namespace

std::string RecordToJson(const config::T_GK_OKM_Command& record) {
    std::string out = "[\n";
    for (int i = 0; i < config::kSlotCount; ++i) {
        const config::TCommand& slot = record.Slots[i];
        const config::Item item = config::ItemOfSlot(i);
        out += "  {\"slot\": " + JsonString(config::SlotName(i)) +
               ", \"key\": " + JsonString(std::string(config::Row(item).Key)) +
               ", \"command\": " + std::to_string(slot.Command) +
               ", \"index\": " + std::to_string(slot.Index) +
               ", \"value1\": " + std::to_string(slot.Value[0]) +
               ", \"value2\": " + std::to_string(slot.Value[1]) +
               ", \"text1\": " + Text(slot.Text[0]) + ", \"text2\": " + Text(slot.Text[1]) + "}";
        // No comma follows the last slot.
        out += i + 1 < config::kSlotCount ? ",\n" : "\n";
    }
    return out + "]\n";
}

}  // namespace tkx::cli
