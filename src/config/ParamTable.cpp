/*
 * Builds each row's comment once, on the first call: converted from UTF-8 to Windows-1251 (a
 * failed conversion gives an empty line) and padded with spaces to at least 45 characters, then
 * hands out references to the cached lines.
 */
#include "config/ParamTable.h"

#include "config/Cp1251.h"

namespace tkx::config {

const std::string& CommentLine(Item item) {
    static const std::array<std::string, kItemCount> lines = [] {
        std::array<std::string, kItemCount> result;
        for (int row = 0; row < kItemCount; ++row) {
            // The table's comments are all Windows-1251 characters.
            std::string line = Utf8ToCp1251(ParamTable[row].Comment).value_or("");
            if (line.size() < kCommentWidth) line.resize(kCommentWidth, ' ');
            result[row] = std::move(line);
        }
        return result;
    }();
    return lines[static_cast<int>(item)];
}

}  // namespace tkx::config
