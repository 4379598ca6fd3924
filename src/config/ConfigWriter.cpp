#include "config/ConfigWriter.h"

#include <algorithm>
#include <vector>

namespace tkx::config {
namespace {

constexpr std::string_view kTerminator = "$\r\n";

std::string Decimal(std::int32_t v) { return std::to_string(v); }

// A "0" in front for every limit the value is below.
std::string ZeroPadded(std::int32_t v, std::initializer_list<std::int32_t> limits) {
    std::string zeros;
    for (std::int32_t limit : limits) {
        if (v < limit) zeros += '0';
    }
    return zeros + Decimal(v);
}

std::string PointsToCommas(std::string text) {
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

bool IsUnusedAddress(const std::string& commaAddress) {
    return commaAddress.find_first_not_of(",0") == std::string::npos;
}

// What stands behind the minus sign of an item's data line.
std::string ValueText(const TCommand& slot, Item item) {
    const std::string& text = slot.Text[0];
    switch (item) {
        case Item::Balance:
            return text.empty() ? ".00" : text + "." + W2(slot.Value[1]);
        case Item::Encryption:
            return "1";  // the device is always told that the channel is encrypted
        case Item::GprsActive:
            return Decimal(slot.Value[0]);
        case Item::Apn:
            return PointsToCommas(text);
        case Item::DutyPeriods:
            return W3(slot.Value[0]) + "." + W3(slot.Value[1]);
        case Item::AnswerWait:
            return W2(slot.Value[0]) + "." + W2(slot.Value[1]);
        case Item::Server: {
            const std::string address = PointsToCommas(text);
            return IsUnusedAddress(address) ? "." : address + "." + W5(slot.Value[1]);
        }
        default:
            return text;
    }
}

// The data lines of one item, in the order they are written.
std::vector<std::string> DataLines(const T_GK_OKM_Command& record, Item item) {
    const TParamImage& row = Row(item);
    if (item == Item::FileRead) return {std::string(row.Key)};  // a bare marker
    std::vector<std::string> lines;
    for (int i = 1; i <= SlotCount(item); ++i) {
        std::string line(row.Key);
        if (row.Count > 0) line += Decimal(i);
        lines.push_back(line + "-" + ValueText(record.At(item, i), item));
    }
    // The old key goes in front of the new one.
    if (item == Item::FileKey) std::reverse(lines.begin(), lines.end());
    return lines;
}

void Close(std::string& out, std::string line) {
    if (line.size() < kCommentWidth) line.resize(kCommentWidth, ' ');
    out += line;
    out += kTerminator;
}

}  // namespace

std::string W2(std::int32_t v) { return ZeroPadded(v, {10}); }
std::string W3(std::int32_t v) { return ZeroPadded(v, {100, 10}); }
std::string W5(std::int32_t v) { return ZeroPadded(v, {10, 100, 1000, 10000}); }

std::string WriteText(const T_GK_OKM_Command& record) {
    std::string out;
    Close(out, CommentLine(Item::Header));
    for (int row = 1; row < kItemCount; ++row) {
        const auto item = static_cast<Item>(row);
        // The keys share the group of the file-read marker: no head of their own.
        if (item != Item::FileKey) {
            Close(out, ";");
            Close(out, CommentLine(item));
        }
        for (std::string& line : DataLines(record, item)) Close(out, std::move(line));
    }
    return out;
}

std::string WriteCompactText(const T_GK_OKM_Command& record) {
    std::string out;
    for (int row = 1; row < kItemCount; ++row) {
        for (const std::string& line : DataLines(record, static_cast<Item>(row))) {
            out += line;
            out += "\r\n";
        }
    }
    return out;
}

}  // namespace tkx::config
