/*
 * Splits CSV text into records, either from a whole string (ParseCsv) or record by record from a
 * byte source (CsvReader), and quotes single cells for writing. CsvReader finds each record's
 * extent by scanning for a line end outside quotes, refilling its buffer in 64 KiB pieces. It then
 * hands that slice to ParseCsv with the separator chosen from the first record, so both paths
 * split cells alike. A running line count moves each slice's error lines to file lines. Once an
 * error or a read failure is stored, Next returns false.
 */
#include "cli/Csv.h"

#include "cli/Messages.h"

#include <cerrno>

namespace tkx::cli {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// ";" when the first record has a ";" outside quotes and no ",".
char SeparatorOf(std::string_view text) {
    bool quoted = false;
    bool semicolon = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            if (c == ',') return ',';
            if (c == ';') semicolon = true;
            if (IsLineEnd(c)) break;
        }
    }
    return semicolon ? ';' : ',';
}

}  // namespace

CsvTable ParseCsv(std::string_view text) {
    // The mark is dropped before the separator is chosen and before the first cell starts.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
    }
    return ParseCsv(text, SeparatorOf(text));
}

CsvTable ParseCsv(std::string_view text, char separator) {
    CsvTable table;
    table.separator = separator;
    std::size_t line = 1;
    std::size_t i = 0;
    // A line end: CR LF, LF or a lone CR. Returns the position after it.
    auto skipLineEnd = [&](std::size_t at) {
        ++line;
        return text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? at + 2 : at + 1;
    };
    while (i < text.size()) {
        CsvRecord record;
        record.line = line;
        bool recordEnds = false;
        while (!recordEnds) {
            std::string cell;
            if (i < text.size() && text[i] == '"') {
                // An unclosed quote is reported at the line where it opened, not at the end of the
                // text.
                const std::size_t opened = line;
                ++i;
                for (;;) {
                    if (i >= text.size()) {
                        table.error = Tr("a quoted cell is not closed");
                        table.errorLine = opened;
                        return table;
                    }
                    const char c = text[i];
                    if (c == '"') {
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            cell += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    // Inside quotes a CR counts as a line end only when no LF follows it, so CR LF
                    // is counted once, at its LF.
                    if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
                        ++line;
                    }
                    cell += c;
                    ++i;
                }
                if (i < text.size() && text[i] != separator && !IsLineEnd(text[i])) {
                    table.error = Tr("a quoted cell goes on after its closing quote");
                    table.errorLine = line;
                    return table;
                }
            } else {
                // An unquoted cell runs to the separator or a line end; any quote inside it, as in
                // a"b, stays as it stands.
                const std::size_t start = i;
                while (i < text.size() && text[i] != separator && !IsLineEnd(text[i])) ++i;
                cell.assign(text.substr(start, i - start));
            }
            record.cells.push_back(std::move(cell));
            // A separator just before the end adds one more pass that yields an empty last cell:
            // "a," gives the cells "a" and "". A line end just before the end adds no record.
            if (i >= text.size()) {
                recordEnds = true;
            } else if (text[i] == separator) {
                ++i;
            } else {
                i = skipLineEnd(i);
                recordEnds = true;
            }
        }
        table.records.push_back(std::move(record));
    }
    return table;
}

std::size_t MalformedUtf8Line(std::string_view text) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = [&](std::size_t at) {
            return at < text.size() ? static_cast<unsigned char>(text[at]) : 0u;
        };
        const unsigned lead = byte(i);
        if (lead == '\n') ++line;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The bytes that follow the lead, and the range of the first of them (which excludes
        // overlong forms, surrogates and code points past U+10FFFF).
        std::size_t more = 0;
        unsigned low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return line;
        }
        for (std::size_t k = 1; k <= more; ++k) {
            const unsigned next = byte(i + k);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return line;
        }
        i += more + 1;
    }
    return 0;
}

// Consumed bytes are dropped first, so buffer offsets shift by at_; callers keep offsets relative
// to at_ and rebuild them. One piece is read, retried on EINTR. A failure stores errno; zero or a
// failure sets end_, after which the source is never called again.
bool CsvReader::More() {
    if (end_) return false;
    // What was read already goes, so that the buffer holds no more than the record in hand.
    buffer_.erase(0, at_);
    at_ = 0;
    constexpr std::size_t kPiece = 64 * 1024;
    const std::size_t had = buffer_.size();
    buffer_.resize(had + kPiece);
    long n = 0;
    do {
        n = source_(buffer_.data() + had, kPiece);
    } while (n < 0 && errno == EINTR);
    if (n < 0) readError_ = errno;
    buffer_.resize(had + static_cast<std::size_t>(n > 0 ? n : 0));
    end_ = n <= 0;
    return n > 0;
}

// Setting end_ as well as the error makes every later call to Next and More return false at once.
bool CsvReader::Fail(std::string error, std::size_t line) {
    error_ = std::move(error);
    errorLine_ = line;
    end_ = true;
    return false;
}

bool CsvReader::Next(CsvRecord& record) {
    if (!error_.empty() || readError_ != 0) return false;
    if (first_) {
        // The first call waits for enough bytes to test for the mark, or for the end of the text.
        while (buffer_.size() < kByteOrderMark.size() && More()) {
        }
        if (std::string_view(buffer_).substr(0, kByteOrderMark.size()) == kByteOrderMark) {
            at_ = kByteOrderMark.size();
        }
    }
    // The record's text: up to a line end outside quotes, or the end of the text.
    bool quoted = false;
    std::size_t i = at_;
    // The count lets line_ step past every line of a record whose quoted cells span several lines.
    std::size_t lineEnds = 0;  // inside quotes
    for (;;) {
        if (i == buffer_.size()) {
            // Refilling moves the buffer's start to at_, so the position is saved as an offset and
            // rebuilt.
            const std::size_t offset = i - at_;
            const bool more = More();
            i = at_ + offset;
            if (!more) {
                if (readError_ != 0) return false;
                break;
            }
            continue;
        }
        const char c = buffer_[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (IsLineEnd(c)) {
            if (!quoted) break;
            if (c == '\n') ++lineEnds;
            if (c == '\r') {
                // A lone CR ends a line; CR LF is counted at its LF.
                if (i + 1 == buffer_.size()) {
                    const std::size_t offset = i - at_;
                    More();
                    i = at_ + offset;
                }
                if (i + 1 >= buffer_.size() || buffer_[i + 1] != '\n') ++lineEnds;
            }
        }
        ++i;
    }
    // False with an empty error means the end of the text; a final line end leaves nothing to
    // read.
    if (i == at_ && i == buffer_.size()) return false;  // the end, after the last line end
    const std::string_view text = std::string_view(buffer_).substr(at_, i - at_);
    if (first_) {
        // The separator is chosen once, from the first record's own text.
        separator_ = SeparatorOf(text);
        first_ = false;
    }
    if (const std::size_t bad = MalformedUtf8Line(text); bad != 0) {
        notUtf8_ = true;
        return Fail(Tr("is not UTF-8 text"), line_ + bad - 1);
    }
    CsvTable one = ParseCsv(text, separator_);
    if (!one.ok()) return Fail(one.error, line_ + one.errorLine - 1);
    record.line = line_;
    // An empty line gives a record of one empty cell, as ParseCsv gives for a whole text.
    record.cells = one.records.empty() ? std::vector<std::string>{std::string()}
                                       : std::move(one.records.front().cells);
    line_ += lineEnds + 1;
    // Past the line end: CR LF, LF or a lone CR.
    if (i < buffer_.size()) {
        const bool cr = buffer_[i] == '\r';
        ++i;
        if (cr) {
            if (i == buffer_.size()) {
                const std::size_t offset = i - at_;
                More();
                i = at_ + offset;
            }
            if (i < buffer_.size() && buffer_[i] == '\n') ++i;
        }
    }
    at_ = i;
    return true;
}

std::string CsvCell(std::string_view cell) {
    // Both separators force quoting, so the cell reads back whichever separator a table uses; a"b
    // is written as "a""b".
    if (cell.find_first_of(",;\"\r\n") == std::string_view::npos) return std::string(cell);
    std::string quoted = "\"";
    for (const char c : cell) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace tkx::cli
