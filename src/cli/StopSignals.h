// The signals that end a long-running command (Ctrl+C, SIGTERM, SIGHUP): held back while it
// works and let in only while it waits, so that a piece of work once begun always finishes.
#pragma once

#include <signal.h>

#include <iterator>

namespace tkx::cli {

inline constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// For its life, the stop signals are caught and held back, and SIGPIPE is ignored (a closed
// terminal or pipe makes writing the progress fail, not the process end).
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Whether a stop signal came (or waits to be let in).
    bool Asked() const;

    // Waits for an event of `fd` (POLLPRI: a change of the mount table), a stop signal or the end
    // of `ms` milliseconds (-1: no end).
    void Wait(int fd, int ms) const;

private:
    struct sigaction previous_[std::size(kStopSignals)]{};
    sigset_t before_{};
    sigset_t waiting_{};
    void (*previousPipe_)(int) = nullptr;
};

}  // namespace tkx::cli
