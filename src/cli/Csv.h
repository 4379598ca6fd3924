// Tables in the comma-separated form that spreadsheets save and read: quoted fields with doubled
// quotes inside, CR LF or LF line ends, an optional UTF-8 byte order mark. A file whose header
// separates its cells by ";" and never by "," (as spreadsheets save in locales whose decimal
// separator is a comma) is read with ";".
#pragma once

#include <cstddef>
#include <functional>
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

// The same with the separator given (the rest of a table whose header chose it).
CsvTable ParseCsv(std::string_view text, char separator);

// Reads a table record by record from a source of bytes, holding no more than one record and a
// piece of the text at a time, so that a table of any length is read in bounded memory. The
// records, their lines and the errors are those ParseCsv gives for the whole text; a byte that is
// not well-formed UTF-8 ends the reading as well.
class CsvReader {
public:
    // Fills the buffer with up to `size` bytes: their count, 0 at the end, -1 with errno set.
    using Source = std::function<long(char* buffer, std::size_t size)>;
    explicit CsvReader(Source source) : source_(std::move(source)) {}

    // The next record; false at the end of the text or at an error.
    bool Next(CsvRecord& record);

    char separator() const { return separator_; }
    const std::string& error() const { return error_; }  // empty at the end of the text
    std::size_t errorLine() const { return errorLine_; }
    bool notUtf8() const { return notUtf8_; }
    int readError() const { return readError_; }  // the source's errno, when it failed

private:
    bool More();  // reads more of the text; false at its end
    bool Fail(std::string error, std::size_t line);

    Source source_;
    std::string buffer_;
    std::size_t at_ = 0;
    bool end_ = false;
    bool first_ = true;
    char separator_ = ',';
    std::size_t line_ = 1;
    std::string error_;
    std::size_t errorLine_ = 0;
    bool notUtf8_ = false;
    int readError_ = 0;
};

// The line of the first byte that is not well-formed UTF-8 (a table saved in Windows-1251, say);
// 0 when the whole text is UTF-8.
std::size_t MalformedUtf8Line(std::string_view text);

// A cell as it is written: quoted, with its quotes doubled, when it holds a separator, a quote or
// a line end.
std::string CsvCell(std::string_view cell);

}  // namespace tkx::cli
