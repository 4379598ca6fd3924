// The tests' shell lines run without a shell: Windows has none that reads them, so the few forms
// the tests use are read here and the program is started with CreateProcessW.
#include <windows.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/windows/WideText.h"
#include "support/ShellCommand.h"

namespace tkx::test {
namespace {

using platform::windows::Wide;

// A word with its quoting removed; the redirection flag marks an operator, so a quoted '>' stays
// an ordinary word.
struct Word {
    std::string text;
    bool redirection = false;  // "|", ">", "2>" or "<"
};

// Splits the line the way a shell would for the forms the tests use. For example, a'b c'd gives
// the one word "ab cd", and 2>err gives the operator "2>" and then the word "err".
std::vector<Word> Words(const std::string& line) {
    std::vector<Word> words;
    std::string word;
    bool inWord = false;
    // Whether a word was begun decides, not its length, so '' or "" still gives an empty word.
    const auto end = [&] {
        if (inWord) words.push_back({word, false});
        word.clear();
        inWord = false;
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            end();
            continue;
        }
        // Operators are cut out only where no word has begun, so in a2>f the '2' and '>' stay
        // inside the word.
        if (!inWord && (c == '|' || c == '>' || c == '<' || (c == '2' && line[i + 1] == '>'))) {
            const std::size_t length = c == '2' ? 2 : 1;
            words.push_back({line.substr(i, length), true});
            i += length - 1;
            continue;
        }
        inWord = true;
        if (c == '\'') {
            // The text up to the next single quote is taken as it stands, and i stops on that
            // quote, which the loop's ++i then steps over.
            const std::size_t close = line.find('\'', i + 1);
            word += line.substr(i + 1, close - i - 1);
            i = close;
        } else if (c == '"') {
            // Inside double quotes, a backslash escapes only ", \, $ and `; any other backslash is
            // kept as a character.
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                if (line[i] == '\\' && i + 1 < line.size() &&
                    std::string("\"\\$`").find(line[i + 1]) != std::string::npos) {
                    ++i;
                }
                word += line[i];
            }
        } else if (c == '\\' && i + 1 < line.size()) {
            word += line[++i];
        } else {
            word += c;
        }
    }
    end();
    return words;
}

// A path of the host (the tests' folders are the host's under Wine) or of Windows.
std::wstring WindowsPath(const std::string& path) {
    // An absolute host path gets a drive prefix: /tmp/x becomes Z:/tmp/x. Relative paths pass
    // unchanged.
    if (path == "/dev/null") return L"NUL";
    return Wide(path.rfind('/', 0) == 0 ? "Z:" + path : path);
}

// One argument as CommandLineToArgvW reads it back.
std::wstring Quoted(const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
    std::wstring quoted = L"\"";
    for (std::size_t i = 0;; ++i) {
        std::size_t backslashes = 0;
        while (i < arg.size() && arg[i] == L'\\') {
            ++i;
            ++backslashes;
        }
        if (i == arg.size()) {
            quoted.append(backslashes * 2, L'\\');
            break;
        }
        if (arg[i] == L'"') {
            quoted.append(backslashes * 2 + 1, L'\\');
        } else {
            quoted.append(backslashes, L'\\');
        }
        quoted += arg[i];
    }
    return quoted + L"\"";
}

// The handle is made inheritable so the child can use it as a standard stream. Writing creates or
// truncates the file; reading needs the file to exist.
HANDLE Inherited(const std::wstring& path, bool write) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return ::CreateFileW(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                         write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Matches a non-empty name of letters, digits and '_' directly before the first '='. LANG=C
// matches, but =x and a-b=1 do not.
bool IsAssignment(const Word& word) {
    const std::size_t equals = word.text.find('=');
    return !word.redirection && equals != std::string::npos && equals > 0 &&
           word.text.find_first_not_of(
               "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") == equals;
}

}  // namespace

int RunShellCommand(const std::string& command) {
    const std::vector<Word> words = Words(command);
    std::size_t at = 0;
    // Each name keeps the value it had before, or nullopt if it was unset, so the loop after the
    // run can put it back.
    std::vector<std::pair<std::wstring, std::optional<std::wstring>>> saved;
    for (; at < words.size() && IsAssignment(words[at]); ++at) {
        const std::string& text = words[at].text;
        const std::wstring name = Wide(text.substr(0, text.find('=')));
        const wchar_t* before = ::_wgetenv(name.c_str());
        saved.emplace_back(name, before ? std::optional<std::wstring>(before) : std::nullopt);
        ::_wputenv_s(name.c_str(), Wide(text.substr(text.find('=') + 1)).c_str());
    }
    std::wstring input = L"NUL", output = L"NUL", errors = L"NUL";
    // Any operator in the third place counts as the pipe: cat in.txt | prog reads in.txt and moves
    // on to prog.
    if (at + 2 < words.size() && words[at].text == "cat" && words[at + 2].redirection) {
        input = WindowsPath(words[at + 1].text);
        at += 3;
    }
    std::wstring line;
    for (; at < words.size() && !words[at].redirection; ++at) {
        // Only the program's path is converted; later arguments go as written, so a host path
        // given as an argument keeps no drive prefix.
        const std::wstring arg = line.empty() ? WindowsPath(words[at].text) : Wide(words[at].text);
        line += (line.empty() ? L"" : L" ") + Quoted(arg);
    }
    // The rest is read as operator and path pairs. A later pair of the same kind wins, and any
    // other operator is ignored.
    for (; at + 1 < words.size(); at += 2) {
        const std::wstring path = WindowsPath(words[at + 1].text);
        if (words[at].text == ">") output = path;
        if (words[at].text == "2>") errors = path;
        if (words[at].text == "<") input = path;
    }
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = Inherited(input, false);
    start.hStdOutput = Inherited(output, true);
    start.hStdError = Inherited(errors, true);
    PROCESS_INFORMATION process{};
    // With a null environment the child inherits this process's environment, including the
    // assignments set above.
    const bool started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          nullptr, &start, &process) != 0;
    // If the process does not start, the code stays 0xFFFFFFFF, which the check at the end turns
    // into -1.
    DWORD code = static_cast<DWORD>(-1);
    if (started) {
        ::WaitForSingleObject(process.hProcess, INFINITE);
        ::GetExitCodeProcess(process.hProcess, &code);
        ::CloseHandle(process.hProcess);
        ::CloseHandle(process.hThread);
    }
    for (const HANDLE handle : {start.hStdInput, start.hStdOutput, start.hStdError}) {
        if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
    }
    // The variables are restored only after the child has ended, since the child takes a copy of
    // the environment when it starts.
    for (const auto& [name, value] : saved)
        ::_wputenv_s(name.c_str(), value ? value->c_str() : L"");
    // An ending by Ctrl+C or a fault has a status code, no exit code.
    return code >= 0xC0000000u ? -1 : static_cast<int>(code);
}

void SetEnvironment(const std::string& name, const std::string& value) {
    ::_wputenv_s(Wide(name).c_str(), Wide(value).c_str());
}

}  // namespace tkx::test
