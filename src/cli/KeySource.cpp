#include "cli/KeySource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iterator>

#include "cli/Messages.h"
#include "platform/FileIo.h"

namespace tkx::cli {
namespace {

const char* KeyVariable() {
    const char* value = std::getenv(kKeyVariable);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// One line from `fd`, read a byte at a time so that nothing after it is taken from a shared
// input; the line end (LF or CR LF) is not part of it. Returns an errno, or -1 when the line is
// longer than the limit.
int ReadLine(int fd, std::string& line) {
    line.clear();
    for (;;) {
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0 || c == '\n') break;
        if (line.size() == kKeyLineLimit) return -1;
        line += c;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return 0;
}

// The terminal's settings while echo is off, to put back on every way out: the normal return
// and the signals that end the program or stop it from the keyboard.
struct termios savedTerminal;
volatile std::sig_atomic_t echoOff = 0;
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};

void RestoreEcho() {
    if (echoOff != 0) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
    echoOff = 0;
}

extern "C" void RestoreEchoAndEnd(int signal) {
    RestoreEcho();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Echo off on the terminal for as long as it lives. A signal that the caller ignores stays
// ignored; the others put the terminal back before they end the program.
class NoEcho {
public:
    NoEcho() {
        if (::tcgetattr(STDIN_FILENO, &savedTerminal) != 0) return;
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
            previous_[i] = std::signal(kEndingSignals[i], RestoreEchoAndEnd);
            if (previous_[i] == SIG_IGN) std::signal(kEndingSignals[i], SIG_IGN);
        }
        struct termios quiet = savedTerminal;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        echoOff = 1;
        if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) != 0) echoOff = 0;
        installed_ = true;
    }
    ~NoEcho() {
        if (!installed_) return;
        RestoreEcho();
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
            if (previous_[i] != SIG_ERR) std::signal(kEndingSignals[i], previous_[i]);
        }
    }
    NoEcho(const NoEcho&) = delete;
    NoEcho& operator=(const NoEcho&) = delete;

private:
    bool installed_ = false;
    void (*previous_[std::size(kEndingSignals)])(int) = {};
};

std::string LineError(int error) {
    if (error < 0) return Format(Tr("longer than {1} bytes"), {std::to_string(kKeyLineLimit)});
    return platform::ErrorText(error);
}

KeyText FromStandardInput() {
    KeyText key{true, {}, Tr("standard input"), {}};
    int error = 0;
    if (::isatty(STDIN_FILENO) != 0) {
        // Echo goes off before the question, so that nothing typed after it shows.
        const NoEcho quiet;
        // Messages are gathered until the end; the question must be seen now.
        const std::string question = Tr("Key: ");
        if (::write(STDERR_FILENO, question.data(), question.size()) < 0) {
            // Nothing to do: the key can be typed without the question.
        }
        error = ReadLine(STDIN_FILENO, key.text);
    } else {
        error = ReadLine(STDIN_FILENO, key.text);
    }
    if (error != 0) {
        key.error = Format(Tr("cannot read the key from standard input: {1}"), {LineError(error)});
    }
    return key;
}

KeyText FromFile(const std::string& option, const std::string& path) {
    KeyText key{true, {}, option + " " + path, {}};
    // A FIFO is welcome here (--key-file <(pass show ...)): it is read up to the line end.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    int error = fd < 0 ? errno : 0;
    struct stat st {};
    if (error == 0 && ::fstat(fd, &st) != 0) error = errno;
    if (error == 0 && S_ISDIR(st.st_mode)) error = EISDIR;
    if (error == 0) error = ReadLine(fd, key.text);
    if (fd >= 0) ::close(fd);
    if (error != 0) {
        key.error = Format(Tr("cannot read the key file {1}: {2}"), {path, LineError(error)});
    }
    return key;
}

}  // namespace

bool KeyGiven(const Arguments& args, const KeyOptionNames& names) {
    return args.Has(names.key) || args.Has(names.keyFile) || KeyVariable() != nullptr;
}

KeyText ReadKeyText(const Arguments& args, const KeyOptionNames& names) {
    if (const auto key = args.Value(names.key)) {
        if (*key == "-") return FromStandardInput();
        return {true, *key, names.key, {}};
    }
    if (const auto path = args.Value(names.keyFile)) return FromFile(names.keyFile, *path);
    if (const char* value = KeyVariable()) return {true, value, kKeyVariable, {}};
    return {};
}

}  // namespace tkx::cli
