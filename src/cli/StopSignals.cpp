/*
 * The constructor installs a handler that only sets a flag, then blocks the stop signals. They are
 * let in only during `Wait`, whose ppoll uses the saved mask without them. The destructor restores
 * SIGPIPE, the mask and the handlers.
 */
#include "cli/StopSignals.h"

#include <poll.h>

#include <csignal>
#include <ctime>

namespace tkx::cli {
namespace {

volatile std::sig_atomic_t gStopAsked = 0;

extern "C" void OnStopSignal(int) { gStopAsked = 1; }

}  // namespace

StopSignals::StopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigset_t stop;
    sigemptyset(&stop);
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
        ::sigaction(kStopSignals[i], &action, &previous_[i]);
        sigaddset(&stop, kStopSignals[i]);
    }
    ::sigprocmask(SIG_BLOCK, &stop, &before_);
    // The mask for waiting is the caller's own mask with the stop signals removed.
    waiting_ = before_;
    for (const int signal : kStopSignals) sigdelset(&waiting_, signal);
    previousPipe_ = ::signal(SIGPIPE, SIG_IGN);
}

StopSignals::~StopSignals() {
    ::signal(SIGPIPE, previousPipe_);
    // The mask first, while a signal still pending reaches OnStopSignal.
    ::sigprocmask(SIG_SETMASK, &before_, nullptr);
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
        ::sigaction(kStopSignals[i], &previous_[i], nullptr);
    }
}

bool StopSignals::Asked() const {
    // A signal sent while blocked has not run the handler yet, so the pending set is checked too.
    if (gStopAsked) return true;
    sigset_t pending;
    if (::sigpending(&pending) != 0) return false;
    for (const int signal : kStopSignals) {
        if (sigismember(&pending, signal) == 1) return true;
    }
    return false;
}

void StopSignals::Wait(int fd, int ms) const {
    pollfd watch{fd, POLLPRI, 0};
    // For example, ms 1500 gives 1 s and 500000000 ns; with ms -1, no timeout is passed and ppoll
    // waits without end.
    const timespec time{ms / 1000, (ms % 1000) * 1000000L};
    ::ppoll(&watch, 1, ms < 0 ? nullptr : &time, &waiting_);
}

}  // namespace tkx::cli
