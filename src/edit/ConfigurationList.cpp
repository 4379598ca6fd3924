/*
 * Column texts, header captions, sorting and the position counter of the configuration list;
 * ClickHeader updates the SortState that HeaderCaptions and SortEntries then both read.
 */
#include "edit/ConfigurationList.h"

#include <algorithm>

namespace tkx::edit {

const std::string& ListEntry::ColumnText(int column) const {
    static const std::string kEncrypted = "+", kPlain = " ";
    switch (column) {
        case 0:
            return encrypted ? kEncrypted : kPlain;
        case 1:
            return identifier;
        default:
            return fileName;
    }
}

// Clicking the sort column again flips its direction; another column starts descending (-1).
// Example: clicks on columns 1, 1, 2 give 1 descending, then 1 ascending, then 2 descending.
void ClickHeader(SortState& state, int column) {
    if (state.column == column) {
        state.direction = -state.direction;
    } else {
        state.column = column;
        state.direction = -1;
    }
}

std::array<std::string, kListColumns> HeaderCaptions(const SortState& state) {
    if (state.column < 0) return {"Ш", "Идентификатор", "Файл"};
    std::array<std::string, kListColumns> captions{"Ш", "Идентификатор", "Имя файла"};
    captions[static_cast<std::size_t>(state.column)] += state.direction > 0 ? "(A-Z)" : "(Z-A)";
    return captions;
}

void SortEntries(std::vector<ListEntry>& entries, const SortState& state) {
    if (state.column < 0) return;
    // std::string compares its characters as unsigned bytes.
    std::stable_sort(entries.begin(), entries.end(), [&](const ListEntry& a, const ListEntry& b) {
        const int order = a.ColumnText(state.column).compare(b.ColumnText(state.column));
        // The comparison's sign times the direction: with direction -1 the greater text sorts
        // first, and stable_sort keeps entries with equal texts in their previous order.
        return ((order > 0) - (order < 0)) * state.direction < 0;
    });
}

std::string CounterText(int position, int count) {
    return std::to_string(position) + " из " + std::to_string(count);
}

}  // namespace tkx::edit
