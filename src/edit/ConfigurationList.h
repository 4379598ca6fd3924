// The configuration list: the encrypted and plain configuration files of the save folder, each
// with the device identifier it holds; sorted by any column, read in the background.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tkx::edit {

// Written with escapes so that no "??-" trigraph warning fires.
inline constexpr std::string_view kUnreadIdentifier = "\?\?\?\?-\?\?\?\?-\?\?\?\?";
// Identifiers read when the list is built; the rest are read a few at a time.
inline constexpr std::size_t kReadAtOnce = 15;
inline constexpr int kReadPerTick = 2;
inline constexpr int kListColumns = 3;

struct ListEntry {
    bool encrypted = false;
    bool read = false;
    std::string identifier{kUnreadIdentifier};  // display form
    std::string fileName;                       // without the folder

    // Column 0 "+" or a blank, 1 the identifier, 2 the file name; valid while the entry is.
    const std::string& ColumnText(int column) const;
};

// No sort column at first; the first click on a column sorts it descending.
struct SortState {
    int column = -1;
    int direction = +1;
};

void ClickHeader(SortState& state, int column);

// "Ш", "Идентификатор", "Файл" before the first sort; then "Имя файла" for the last column, with
// "(A-Z)" or "(Z-A)" appended to the sort column's caption.
std::array<std::string, kListColumns> HeaderCaptions(const SortState& state);

// The entries by the sort column's texts, compared as unsigned bytes, in the sort direction.
void SortEntries(std::vector<ListEntry>& entries, const SortState& state);

// "N из M": the 1-based position of the selected entry (0 for none) and the number of entries.
std::string CounterText(int position, int count);

}  // namespace tkx::edit
