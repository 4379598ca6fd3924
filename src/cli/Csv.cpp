#include "cli/Csv.h"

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
    CsvTable table;
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
    }
    table.separator = SeparatorOf(text);
    const char separator = table.separator;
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
                const std::size_t opened = line;
                ++i;
                for (;;) {
                    if (i >= text.size()) {
                        table.error = "a quoted cell is not closed";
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
                    if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
                        ++line;
                    }
                    cell += c;
                    ++i;
                }
                if (i < text.size() && text[i] != separator && !IsLineEnd(text[i])) {
                    table.error = "a quoted cell goes on after its closing quote";
                    table.errorLine = line;
                    return table;
                }
            } else {
                const std::size_t start = i;
                while (i < text.size() && text[i] != separator && !IsLineEnd(text[i])) ++i;
                cell.assign(text.substr(start, i - start));
            }
            record.cells.push_back(std::move(cell));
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

std::string CsvCell(std::string_view cell) {
    if (cell.find_first_of(",;\"\r\n") == std::string_view::npos) return std::string(cell);
    std::string quoted = "\"";
    for (const char c : cell) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace tkx::cli
