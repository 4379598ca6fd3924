/*
 * Reads and writes the settings as a registry export text. Parse splits the text into lines and
 * keeps each one raw. Lines inside the settings key that hold a quoted name and "=" are also
 * marked as values, with their data parsed. Find and Put work on that line list. Text writes raw
 * lines back unchanged and formats only the values Put has touched. StoreSettingsFile reads the
 * file, lets SaveSettings Put each setting and writes the file back, so lines it does not know
 * survive.
 */
#include "platform/RegistryFile.h"

#include <cerrno>

#include "config/AsciiCase.h"
#include "platform/FileIo.h"
#include "platform/FileSystem.h"
#include "platform/OutputFile.h"
#include "platform/PathText.h"
#include "platform/UserFolders.h"

namespace tkx::platform {
namespace {

// A settings file is a few hundred bytes; anything far larger is not ours.
constexpr std::size_t kMaxSettingsFileSize = 1 << 20;

// Only spaces and tabs are trimmed; CR and LF never reach here, as Parse splits lines on them.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A quoted text at the start of `text` with "\\" and "\"" escapes; `text` is left after it.
std::optional<std::string> TakeQuoted(std::string_view& text) {
    if (text.empty() || text.front() != '"') return std::nullopt;
    std::string result;
    // The loop starts past the opening quote. For the text "a\"b"=... it yields a"b and leaves
    // `text` at the "=" after the closing quote.
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            text.remove_prefix(i + 1);
            return result;
        }
        if (c == '\\') {
            // A backslash at the end, or before anything other than a backslash or a quote, makes
            // the whole text unreadable rather than being kept as a plain character.
            if (i + 1 >= text.size() || (text[i + 1] != '\\' && text[i + 1] != '"')) {
                return std::nullopt;
            }
            result += text[++i];
        } else {
            result += c;
        }
    }
    return std::nullopt;  // no closing quote
}

// The format has no escape for a line break: a CR or LF in a text is left out, as it could not
// be read back.
std::string Quoted(std::string_view text) {
    std::string result = "\"";
    for (const char c : text) {
        if (c == '\r' || c == '\n') continue;
        // Only backslash and quote are escaped, mirroring TakeQuoted: a\b becomes "a\\b".
        if (c == '\\' || c == '"') result += '\\';
        result += c;
    }
    return result + '"';
}

edit::StoredValue ParseData(std::string_view data) {
    using Type = edit::StoredValue::Type;
    constexpr std::string_view kDword = "dword:";
    // Exactly eight digits are required, so "dword:1F" is a value of neither type.
    // "dword:0000001F" reads as 31.
    if (data.size() == kDword.size() + 8 &&
        config::EqualIgnoringCase(data.substr(0, kDword.size()), kDword)) {
        std::uint32_t number = 0;
        for (const char c : data.substr(kDword.size())) {
            int digit = -1;
            if (c >= '0' && c <= '9') digit = c - '0';
            if (config::AsciiLower(c) >= 'a' && config::AsciiLower(c) <= 'f')
                digit = config::AsciiLower(c) - 'a' + 10;
            if (digit < 0) return {Type::Other, 0, {}};
            // Each digit shifts in four bits. Eight digits fill exactly 32 bits, so nothing is
            // lost.
            number = number << 4 | static_cast<std::uint32_t>(digit);
        }
        return {Type::Dword, number, {}};
    }
    std::string_view rest = data;
    // A text counts only when nothing follows its closing quote.
    if (std::optional<std::string> text = TakeQuoted(rest); text && rest.empty()) {
        return {Type::String, 0, std::move(*text)};
    }
    return {Type::Other, 0, {}};
}

std::string FormatData(const edit::StoredValue& value) {
    static constexpr char kHex[] = "0123456789abcdef";
    switch (value.type) {
        case edit::StoredValue::Type::Dword: {
            std::string text = "dword:";
            // Shifting from 28 down to 0 writes the most significant nibble first, so 31 becomes
            // "dword:0000001f".
            for (int shift = 28; shift >= 0; shift -= 4) text += kHex[(value.dword >> shift) & 0xF];
            return text;
        }
        case edit::StoredValue::Type::String:
            return Quoted(value.text);
        case edit::StoredValue::Type::Other:
            break;
    }
    // A value of neither type is written as "hex:" with no data. ParseData reads that back as
    // Other.
    return "hex:";
}

// A section header line "[name]": its name.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = Trimmed(line);
    // A header needs at least "[]", which gives an empty name.
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
    return line.substr(1, line.size() - 2);
}

int MakeFolders(const std::string& folder) {
    // The search starts at 1 so that a leading "/" gives no empty first part. "/a/b" makes "/a"
    // and then "/a/b"; the pass with npos makes the whole folder and returns.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        // A folder that already exists (EEXIST) is passed over; any other failure stops at that
        // part. New folders get mode 0700.
        if (MakeFolder(part, 0700) != 0 && errno != EEXIST) return errno;
        if (slash == std::string::npos) return 0;
    }
}

}  // namespace

RegistryFile RegistryFile::Parse(std::string_view text) {
    RegistryFile file;
    // A UTF-8 byte order mark before the header is skipped.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // LF, CR LF and a lone CR each end a line, so that no line keeps a CR: the file is written
    // with LF alone, and a CR left inside a line would read otherwise from the written file.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        // A CR LF pair counts as one line end, so no empty line appears between them.
        const bool crLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (crLf ? 2 : 1));
    }
    // A text without the header gives a file with no lines at all, so Find finds nothing and Put
    // starts a new file.
    if (lines.empty() || Trimmed(lines.front()) != kRegistryHeader) return file;

    bool inKey = false;
    for (const std::string_view line : lines) {
        Line parsed;
        parsed.raw = std::string(line);
        if (const auto section = SectionName(line)) {
            // Every section header switches inKey on or off. The name is compared ignoring case,
            // and a repeated settings section also counts; keyLine_ ends at its last header.
            inKey = config::EqualIgnoringCase(*section, kSettingsKey);
            if (inKey) file.keyLine_ = static_cast<std::ptrdiff_t>(file.lines_.size());
        } else if (inKey) {
            std::string_view rest = Trimmed(line);
            if (std::optional<std::string> name = TakeQuoted(rest)) {
                rest = Trimmed(rest);
                if (!rest.empty() && rest.front() == '=') {
                    parsed.isValue = true;
                    parsed.name = std::move(*name);
                    parsed.value = ParseData(Trimmed(rest.substr(1)));
                }
            }
        }
        // keyEnd_ is one past the key's last non-blank line, including its header, so values Put
        // later go before any trailing blank lines.
        if (inKey && !Trimmed(line).empty()) {
            file.keyEnd_ = static_cast<std::ptrdiff_t>(file.lines_.size()) + 1;
        }
        file.lines_.push_back(std::move(parsed));
    }
    return file;
}

std::optional<edit::StoredValue> RegistryFile::Find(std::string_view name) const {
    for (const Line& line : lines_) {
        // With duplicate names, the first line wins.
        if (line.isValue && config::EqualIgnoringCase(line.name, name)) return line.value;
    }
    return std::nullopt;
}

void RegistryFile::Put(std::string_view name, edit::StoredValue value) {
    for (Line& line : lines_) {
        // The raw text is cleared so that Text formats this line from its new value.
        if (line.isValue && config::EqualIgnoringCase(line.name, name)) {
            line.value = std::move(value);
            line.raw.clear();  // written anew
            return;
        }
    }
    if (lines_.empty()) lines_.push_back({std::string(kRegistryHeader), {}, {}, false});
    if (keyLine_ < 0) {
        // A blank line is put before the new section unless the last line is already blank.
        if (!Trimmed(lines_.back().raw).empty() || lines_.back().isValue) {
            lines_.push_back({});
        }
        keyLine_ = static_cast<std::ptrdiff_t>(lines_.size());
        lines_.push_back({"[" + std::string(kSettingsKey) + "]", {}, {}, false});
        keyEnd_ = keyLine_ + 1;
    }
    Line line;
    line.isValue = true;
    line.name = std::string(name);
    line.value = std::move(value);
    // With the header at index 2 and one value at 3, keyEnd_ is 4. The new value goes to index 4,
    // and keyEnd_ becomes 5 for the next Put.
    lines_.insert(lines_.begin() + keyEnd_, std::move(line));
    ++keyEnd_;
}

std::string RegistryFile::Text() const {
    std::string text;
    // A file with no lines is written as the header and a blank line.
    if (lines_.empty()) return std::string(kRegistryHeader) + "\n\n";
    for (const Line& line : lines_) {
        // Read lines, including values Find only looked at, are written back exactly as read.
        const bool rewritten = line.isValue && line.raw.empty();
        text += rewritten ? Quoted(line.name) + "=" + FormatData(line.value) : line.raw;
        text += '\n';
    }
    return text;
}

std::string SettingsFilePath() { return ConfigHome() + "/Varnex/TKX40G.reg"; }

RegistryFile ReadSettingsFile(const std::string& path) {
    const ReadResult file = ReadWholeFile(path, kMaxSettingsFileSize);
    // Any read failure gives an empty file, the same as a text without the header.
    if (!file.ok()) return {};
    return RegistryFile::Parse(file.data);
}

bool WriteSettingsFile(const std::string& path, const RegistryFile& file) {
    const auto slash = LastSeparator(path);
    // slash > 0 skips making a folder for a path directly under "/". The folders are made before
    // the write, so a first save works.
    if (slash != std::string::npos && slash > 0 && MakeFolders(path.substr(0, slash)) != 0) {
        return false;
    }
    return WriteOutputFile(path, file.Text()).ok();
}

edit::TParamWork LoadSettingsFile(const std::string& path, const std::string& programFolder,
                                  const std::string& defaultSaveFolder) {
    return edit::LoadSettings(ReadSettingsFile(path), programFolder, defaultSaveFolder);
}

edit::TParamWork LoadSettingsFile(const std::string& path, const std::string& programFolder) {
    // The program folder also serves as the default save folder.
    return LoadSettingsFile(path, programFolder, programFolder);
}

bool StoreSettingsFile(const std::string& path, const edit::TParamWork& settings) {
    // A missing file starts empty, so the written file holds the header, the key and the values
    // SaveSettings puts.
    RegistryFile file = ReadSettingsFile(path);
    edit::SaveSettings(settings, file);
    return WriteSettingsFile(path, file);
}

}  // namespace tkx::platform
