// Tables in the comma-separated form that spreadsheets save and read: quoted fields with doubled
// quotes inside, CR LF or LF line ends, an optional UTF-8 byte order mark. A file whose header
// separates its cells by ";" and never by "," (as spreadsheets save in locales whose decimal
// separator is a comma) is read with ";".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tkx::cli {

struct CsvRecord {
    std::size_t line = 0;  // the line of the file where the record starts, from 1
    std::vector<std::string> cells;
};

struct CsvTable {
    std::vector<CsvRecord> records;  // the header first
    char separator = ',';
    std::string error;  // why the text is no table; empty when it is one
    std::size_t errorLine = 0;
    bool ok() const { return error.empty(); }
};

// Splits the text into records. A line end inside quotes belongs to the cell; a line end after the
// last record makes no empty record.
CsvTable ParseCsv(std::string_view text);

// The line of the first byte that is not well-formed UTF-8 (a table saved in Windows-1251, say);
// 0 when the whole text is UTF-8.
std::size_t MalformedUtf8Line(std::string_view text);

// A cell as it is written: quoted, with its quotes doubled, when it holds a separator, a quote or
// a line end.
std::string CsvCell(std::string_view cell);

}  // namespace tkx::cli
