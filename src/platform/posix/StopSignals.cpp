// SIGINT, SIGTERM and SIGHUP, blocked while the command works and let in by ppoll while it waits.
#include "platform/StopSignals.h"

#include <poll.h>
#include <signal.h>

#include <csignal>
#include <ctime>
#include <iterator>

namespace tkx::platform {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Written only by OnStopSignal; a volatile sig_atomic_t is the type a handler may set and the main
// flow may read.
volatile std::sig_atomic_t gStopAsked = 0;

extern "C" void OnStopSignal(int) { gStopAsked = 1; }

}  // namespace

struct StopSignals::State {
    // The handlers that were in place before, one per entry of kStopSignals in the same order, put
    // back by the destructor.
    struct sigaction previous[std::size(kStopSignals)]{};
    sigset_t before{};
    sigset_t waiting{};
    void (*previousPipe)(int) = nullptr;
};

StopSignals::StopSignals() : state_(std::make_unique<State>()) {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigset_t stop;
    sigemptyset(&stop);
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
        ::sigaction(kStopSignals[i], &action, &state_->previous[i]);
        sigaddset(&stop, kStopSignals[i]);
    }
    ::sigprocmask(SIG_BLOCK, &stop, &state_->before);
    // The waiting mask is the old mask without the stop signals, so ppoll lets them in only for
    // the length of a wait.
    state_->waiting = state_->before;
    for (const int signal : kStopSignals) sigdelset(&state_->waiting, signal);
    // With SIGPIPE ignored, a write to a closed pipe fails with EPIPE instead of ending the
    // process.
    state_->previousPipe = ::signal(SIGPIPE, SIG_IGN);
}

StopSignals::~StopSignals() {
    ::signal(SIGPIPE, state_->previousPipe);
    // The mask first, while a signal still pending reaches OnStopSignal.
    ::sigprocmask(SIG_SETMASK, &state_->before, nullptr);
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
        ::sigaction(kStopSignals[i], &state_->previous[i], nullptr);
    }
}

bool StopSignals::Asked() const {
    if (gStopAsked) return true;
    sigset_t pending;
    // Signals that arrive while blocked are pending, not yet handled, so they show here before any
    // Wait lets them in; when sigpending fails, no stop is reported.
    if (::sigpending(&pending) != 0) return false;
    for (const int signal : kStopSignals) {
        if (sigismember(&pending, signal) == 1) return true;
    }
    return false;
}

void StopSignals::Wait(int mountTable, int ms) const {
    // Without a mount table to watch, the wait is capped so that disks are reread by polling: ms
    // of -1 (forever) becomes kDiskRereadMs.
    if (mountTable < 0 && (ms < 0 || ms > kDiskRereadMs)) ms = kDiskRereadMs;
    // ppoll skips a negative descriptor; on the mount table, POLLPRI reports a change of mounts.
    pollfd watch{mountTable, POLLPRI, 0};
    // For example, ms 1500 gives 1 second and 500000000 nanoseconds.
    const timespec time{ms / 1000, (ms % 1000) * 1000000L};
    ::ppoll(&watch, 1, ms < 0 ? nullptr : &time, &state_->waiting);
}

}  // namespace tkx::platform
