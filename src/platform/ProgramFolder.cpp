/*
 * Reads the documents folder out of the text of an XDG user-dirs file, line by line; when several
 * lines name it, the last one with a usable value wins.
 */
#include "platform/ProgramFolder.h"

namespace tkx::platform {

std::string DocumentsFolderOf(std::string_view userDirs, const std::string& home) {
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=\"";
    std::string found;
    while (!userDirs.empty()) {
        const std::size_t end = userDirs.find('\n');
        std::string_view line = userDirs.substr(0, end);
        userDirs = end == std::string_view::npos ? std::string_view() : userDirs.substr(end + 1);
        // Leading blanks are skipped so that an indented line still matches the key, and a line
        // without its closing quote is passed over.
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (!line.starts_with(kKey)) continue;
        line.remove_prefix(kKey.size());
        const std::size_t quote = line.find('"');
        if (quote == std::string_view::npos) continue;
        const std::string_view value = line.substr(0, quote);
        // For "$HOME/Docs" with home "/home/u", value.substr(5) is "/Docs", which gives
        // "/home/u/Docs". A value that is neither under $HOME nor absolute leaves `found` as it
        // was.
        if (value == "$HOME" || value.starts_with("$HOME/")) {
            found = home + std::string(value.substr(5));
        } else if (value.starts_with("/")) {
            found = std::string(value);
        }
    }
    // A documents folder that is the home folder itself means "none" in that file.
    if (found == home || found == home + "/") return "";
    return found;
}

}  // namespace tkx::platform
