// The terminal of POSIX: arguments and output are bytes already; echo goes off through termios.
#include "platform/Console.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <iterator>

namespace tkx::platform {
namespace {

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

}  // namespace

void ReachStartingConsole() {}

std::vector<std::string> StartCommandLine(int argc, char** argv) {
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

std::string EnvironmentText(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool IsConsole(int fd) { return ::isatty(fd) != 0; }

std::size_t ConsoleColumns(int fd) {
    winsize size{};
    return ::ioctl(fd, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

std::ptrdiff_t WriteStandard(int fd, const char* data, std::size_t size) {
    return ::write(fd, data, size);
}

int ReadUnseenLine(const char* question, std::string& line, std::size_t limit) {
    // Echo goes off before the question, so that nothing typed after it shows.
    const NoEcho quiet;
    if (::write(STDERR_FILENO, question, std::char_traits<char>::length(question)) < 0) {
        // Nothing to do: the line can be typed without the question.
    }
    return ReadLine(STDIN_FILENO, line, limit);
}

}  // namespace tkx::platform
