// Ctrl+C, Ctrl+Break and the console's closing reach a handler on a thread of their own
// (SetConsoleCtrlHandler): it only sets an event, which the waits look at, so that the command
// ends between two pieces of work. Windows tells no descriptor of drives coming and going: a wait
// lasts at most kDiskRereadMs, after which the drives are read anew.
#include "platform/StopSignals.h"

#include <windows.h>

namespace tkx::platform {
namespace {

HANDLE gStopAsked = nullptr;

BOOL WINAPI OnStopRequest(DWORD kind) {
    switch (kind) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
            ::SetEvent(gStopAsked);
            // The console's closing ends the process when the handler returns: the work in hand
            // gets the few seconds Windows gives it.
            if (kind == CTRL_CLOSE_EVENT) ::Sleep(INFINITE);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

struct StopSignals::State {};

StopSignals::StopSignals() : state_(std::make_unique<State>()) {
    if (gStopAsked == nullptr) gStopAsked = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ::SetConsoleCtrlHandler(OnStopRequest, TRUE);
}

StopSignals::~StopSignals() { ::SetConsoleCtrlHandler(OnStopRequest, FALSE); }

bool StopSignals::Asked() const { return ::WaitForSingleObject(gStopAsked, 0) == WAIT_OBJECT_0; }

void StopSignals::Wait(int, int ms) const {
    if (ms < 0 || ms > kDiskRereadMs) ms = kDiskRereadMs;
    ::WaitForSingleObject(gStopAsked, static_cast<DWORD>(ms));
}

}  // namespace tkx::platform
