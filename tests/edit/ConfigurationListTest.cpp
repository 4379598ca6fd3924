/*
 * Tests the configuration list's header captions, row sorting and counter text. A SortState
 * changes only through ClickHeader. HeaderCaptions reads it to give the three column captions, and
 * SortEntries reads it to order ListEntry rows by the clicked column. The caption test replays a
 * click sequence and checks the captions after each click. The sort test reuses one state across
 * several clicks so that each later sort starts from the order the earlier one left.
 */
#include "edit/ConfigurationList.h"

#include <gtest/gtest.h>

namespace tkx::edit {
namespace {

// Gathers one column's display text per entry, so a whole sorted order can be checked in one
// comparison.
std::vector<std::string> Column(const std::vector<ListEntry>& entries, int column) {
    std::vector<std::string> texts;
    for (const ListEntry& entry : entries) texts.push_back(entry.ColumnText(column));
    return texts;
}

TEST(ConfigurationList, HeaderCaptionsThroughASortSequence) {
    SortState state;
    using Captions = std::array<std::string, 3>;
    EXPECT_EQ(HeaderCaptions(state), (Captions{"Ш", "Идентификатор", "Файл"}));
    // Each pair is a clicked column and the captions expected after it. A first click on a column
    // sorts it Z-A, a repeated click flips it, and a click on another column starts that one at
    // Z-A again. The third caption reads "Файл" only before any click.
    const std::pair<int, Captions> clicks[] = {
        {1, {"Ш", "Идентификатор(Z-A)", "Имя файла"}},
        {1, {"Ш", "Идентификатор(A-Z)", "Имя файла"}},
        {0, {"Ш(Z-A)", "Идентификатор", "Имя файла"}},
        {2, {"Ш", "Идентификатор", "Имя файла(Z-A)"}},
        {2, {"Ш", "Идентификатор", "Имя файла(A-Z)"}},
        {2, {"Ш", "Идентификатор", "Имя файла(Z-A)"}},
    };
    for (const auto& [column, captions] : clicks) {
        ClickHeader(state, column);
        EXPECT_EQ(HeaderCaptions(state), captions) << "click on " << column;
    }
}

TEST(ConfigurationList, SortsByBytes) {
    std::vector<ListEntry> entries{
        {false, true, "0000-0000-0002", "b.ini"},     {true, true, "FFFF-0000-0000", "Z.cry"},
        {false, true, "0000-0000-0001", "\xC0.ini"},  // a Cyrillic letter: above Latin ones
        {true, true, "0000-0000-0003", "a.cry"},      {false, true, "0000-0000-0004", "B.ini"},
        {false, true, "0000-0000-0004", "a.ini.ini"},
    };
    SortState state;
    ClickHeader(state, 2);  // descending
    ClickHeader(state, 2);  // ascending
    // Names compare by byte value: upper-case "B" and "Z" precede every lower-case name, and the
    // 0xC0 byte sorts after all ASCII, so bytes compare as unsigned.
    SortEntries(entries, state);
    EXPECT_EQ(Column(entries, 2), (std::vector<std::string>{"B.ini", "Z.cry", "a.cry", "a.ini.ini",
                                                            "b.ini", "\xC0.ini"}));
    ClickHeader(state, 0);  // descending: "+" (43) above " " (32)
    SortEntries(entries, state);
    EXPECT_EQ(Column(entries, 0), (std::vector<std::string>{"+", "+", " ", " ", " ", " "}));
    // A first click on the identifier column sorts descending, so the largest identifier comes
    // first and the smallest last.
    ClickHeader(state, 1);
    SortEntries(entries, state);
    EXPECT_EQ(Column(entries, 1).front(), "FFFF-0000-0000");
    EXPECT_EQ(Column(entries, 1).back(), "0000-0000-0001");
}

TEST(ConfigurationList, Counter) {
    EXPECT_EQ(CounterText(0, 0), "0 из 0");
    EXPECT_EQ(CounterText(1, 20), "1 из 20");
}

}  // namespace
}  // namespace tkx::edit
