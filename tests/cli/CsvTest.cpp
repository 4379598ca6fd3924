// The reader of CSV tables: what each text splits into, and where it is refused.
#include "cli/Csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using tkx::cli::CsvCell;
using tkx::cli::ParseCsv;

using Records = std::vector<std::vector<std::string>>;

// The text read by CsvReader a few bytes at a time, as a table.
tkx::cli::CsvTable ReadInPieces(const std::string& text, std::size_t piece) {
    std::size_t at = 0;
    tkx::cli::CsvReader reader([&](char* buffer, std::size_t size) -> long {
        // The callback hands over at most the smallest of the space offered, the piece size and
        // what is left, and moves `at` on by that much. For "a,b" read one byte at a time, the
        // calls give 'a', ',', 'b', then 0 once `at` reaches the end. `at` never passes the text's
        // size, so `text.size() - at` cannot wrap.
        const std::size_t n = std::min({size, piece, text.size() - at});
        text.copy(buffer, n, at);
        at += n;
        return static_cast<long>(n);
    });
    tkx::cli::CsvTable table;
    // Next fills the record and returns false at the end or on an error, so the table holds only
    // the records read before it stopped.
    for (tkx::cli::CsvRecord record; reader.Next(record);) table.records.push_back(record);
    table.separator = reader.separator();
    // notUtf8 is checked before error(), so a byte that is not UTF-8 is reported as "not UTF-8"
    // whatever error() holds.
    table.error = reader.notUtf8() ? "not UTF-8" : reader.error();
    table.errorLine = reader.errorLine();
    return table;
}

// The pieces a table may come in: the reader gives what ParseCsv gives for the whole text.
constexpr std::size_t kPieces[] = {1, 2, 3, 65536};

// Every case is parsed whole with ParseCsv, then read again in each piece size, and the two must
// give the same cells and record lines.
TEST(Csv, SplitsRecordsAndCells) {
    struct Case {
        std::string name;
        std::string text;
        Records records;
        // Comma is the separator expected unless a case names another; an empty `lines` leaves the
        // record lines unchecked for that case.
        char separator = ',';
        std::vector<std::size_t> lines = {};
    };
    const std::vector<Case> cases{
        {"empty", "", {}},
        {"LF, no final line end", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}, ',', {1, 2}},
        {"CR LF with a final line end", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
        {"lone CR", "a\r1\r", {{"a"}, {"1"}}},
        {"empty cells", "a,b,c\n,,\n", {{"a", "b", "c"}, {"", "", ""}}},
        {"a blank line is a record of one empty cell", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
        {"quoted cells", "\"a,b\",\"say \"\"hi\"\"\",\"\"\n", {{"a,b", "say \"hi\"", ""}}},
        {"line ends inside quotes stay",
         "a,b\n\"1\r\n2\",3\nx,y\n",
         {{"a", "b"}, {"1\r\n2", "3"}, {"x", "y"}},
         ',',
         {1, 2, 4}},
        {"a quote inside an unquoted cell is text", "a\"b,c\n", {{"a\"b", "c"}}},
        {"byte order mark", "\xEF\xBB\xBFName,Value\n", {{"Name", "Value"}}},
        {"semicolons", "a;b\n1,5;2\n", {{"a", "b"}, {"1,5", "2"}}, ';'},
        {"semicolons with a quoted header",
         "\xEF\xBB\xBF\"a\";\"b\"\r\n1;2\r\n",
         {{"a", "b"}, {"1", "2"}},
         ';'},
        {"a comma in the header wins", "a,b;c\n1;2,3\n", {{"a", "b;c"}, {"1;2", "3"}}},
        {"a semicolon inside quotes decides nothing", "\"a;b\",c\n", {{"a;b", "c"}}},
        {"a comma inside quotes decides nothing", "\"a,b\";c\n", {{"a,b", "c"}}, ';'},
        {"UTF-8 passes unchanged", "Имя,Значение\n", {{"Имя", "Значение"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = ParseCsv(c.text);
        ASSERT_TRUE(table.ok()) << table.error;
        EXPECT_EQ(table.separator, c.separator);
        Records records;
        std::vector<std::size_t> lines;
        for (const auto& record : table.records) {
            records.push_back(record.cells);
            lines.push_back(record.line);
        }
        EXPECT_EQ(records, c.records);
        if (!c.lines.empty()) {
            EXPECT_EQ(lines, c.lines);
        }
        for (const std::size_t piece : kPieces) {
            SCOPED_TRACE("read " + std::to_string(piece) + " bytes at a time");
            const auto read = ReadInPieces(c.text, piece);
            ASSERT_TRUE(read.ok()) << read.error;
            // The reader's separator is compared only when there are records, so the empty text
            // checks no separator for the reader.
            if (!table.records.empty()) {
                EXPECT_EQ(read.separator, c.separator);
            }
            // The sizes must match before the loop indexes both tables with the same i.
            ASSERT_EQ(read.records.size(), table.records.size());
            for (std::size_t i = 0; i < read.records.size(); ++i) {
                EXPECT_EQ(read.records[i].cells, table.records[i].cells);
                EXPECT_EQ(read.records[i].line, table.records[i].line);
            }
        }
    }
}

TEST(Csv, RefusesBrokenQuotes) {
    struct Case {
        std::string text;
        std::string error;
        std::size_t line;
    };
    const std::vector<Case> cases{
        {"a\n\"1\n2\n", "a quoted cell is not closed", 2},
        {"a\n\"1\"x\n", "a quoted cell goes on after its closing quote", 2},
        {"a\n\"1\n\"x\n", "a quoted cell goes on after its closing quote", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto table = ParseCsv(c.text);
        EXPECT_EQ(table.error, c.error);
        EXPECT_EQ(table.errorLine, c.line);
        for (const std::size_t piece : kPieces) {
            const auto read = ReadInPieces(c.text, piece);
            EXPECT_EQ(read.error, c.error);
            EXPECT_EQ(read.errorLine, c.line);
        }
    }
    // A byte that is not UTF-8 ends the reading, at its line.
    for (const std::size_t piece : kPieces) {
        const auto read = ReadInPieces("a\n\"1\n2\",\xc8\xec\xff\n", piece);
        EXPECT_EQ(read.error, "not UTF-8");
        EXPECT_EQ(read.errorLine, 3u);
        EXPECT_EQ(read.records.size(), 1u);
    }
}

TEST(Csv, FindsTheFirstLineThatIsNotUtf8) {
    struct Case {
        std::string text;
        std::size_t line;
    };
    // MalformedUtf8Line gives the 1-based line of the first sequence that is not valid UTF-8, or 0
    // when there is none, the empty text included.
    const std::vector<Case> cases{
        {"", 0},
        {"a,b\nИмя,€,😀\n", 0},
        {"a\n\xc8\xec\xff\n", 2},               // Windows-1251 "Имя"
        {"a\nb\n\xd0", 3},                      // cut short
        {"\xc0\x80", 1},                        // an overlong form
        {"x\xed\xa0\x80", 1},                   // a surrogate
        {"\xf4\x90\x80\x80", 1},                // past U+10FFFF
        {"\xef\xbb\xbf\xf0\x9f\x98\x80\n", 0},  // a byte order mark, then an emoji
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tkx::cli::MalformedUtf8Line(c.text), c.line) << c.text;
    }
}

TEST(Csv, CellsAreQuotedWhereTheyMustBe) {
    struct Case {
        std::string cell;
        std::string written;
    };
    // CsvCell quotes a cell holding a comma, a semicolon, a quote or a line end, and doubles each
    // quote inside it. Other cells, the empty one included, are written as they are.
    const std::vector<Case> cases{
        {"plain", "plain"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"a;b", "\"a;b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CsvCell(c.cell), c.written);
        // Each written cell, followed by a line end, must parse back to the cell it came from.
        const auto back = ParseCsv(CsvCell(c.cell) + "\n");
        // The empty cell is written as nothing, so its round trip is not compared.
        if (!c.cell.empty()) {
            EXPECT_EQ(back.records.at(0).cells.at(0), c.cell);
        }
    }
}

}  // namespace
