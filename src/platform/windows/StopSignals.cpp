// Ctrl+C, Ctrl+Break and the console's closing reach a handler on a thread of their own
// (SetConsoleCtrlHandler): it only sets an event, which the waits look at, so that the command
// ends between two pieces of work.
//
// Drives coming and going: Windows tells every top-level window (WM_DEVICECHANGE). A hidden window
// on a thread of its own, which always answers the broadcast, turns the message into an event the
// waits look at. Not every system sends the message (Wine does not for every drive), so a wait also
// compares the drive letters once every kDiskRereadMs; that check touches no drive.
#include "platform/StopSignals.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <dbt.h>

#include <string>
#include <thread>

#include "platform/windows/DriveSet.h"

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

constexpr wchar_t kDeviceWindowClass[] = L"TKX40DeviceChanges";

LRESULT CALLBACK DeviceWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DEVICECHANGE) {
        if (wParam == DBT_DEVICEARRIVAL || wParam == DBT_DEVICEREMOVECOMPLETE) {
            ::SetEvent(reinterpret_cast<HANDLE>(::GetWindowLongPtrW(window, GWLP_USERDATA)));
        }
        return TRUE;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// Runs the hidden window until WM_QUIT; `ready` is set once its message queue exists and `thread`
// names it.
void RunDeviceWindow(HANDLE changed, HANDLE ready, DWORD* thread) {
    WNDCLASSW kind{};
    kind.lpfnWndProc = DeviceWindowProc;
    kind.hInstance = ::GetModuleHandleW(nullptr);
    kind.lpszClassName = kDeviceWindowClass;
    ::RegisterClassW(&kind);  // fails harmlessly when a former wait registered it
    // Top-level (not message-only): broadcasts reach top-level windows alone.
    const HWND window = ::CreateWindowExW(0, kDeviceWindowClass, L"", 0, 0, 0, 0, 0, nullptr,
                                          nullptr, kind.hInstance, nullptr);
    if (window != nullptr) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(changed));
    }
    MSG message;
    ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue
    *thread = ::GetCurrentThreadId();
    ::SetEvent(ready);
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
    if (window != nullptr) ::DestroyWindow(window);
}

}  // namespace

struct StopSignals::State {
    HANDLE deviceChanged = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    std::thread deviceWindow;
    DWORD deviceWindowThread = 0;
    std::string drives = windows::DriveSet();  // as at the last look
};

StopSignals::StopSignals() : state_(std::make_unique<State>()) {
    if (gStopAsked == nullptr) gStopAsked = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ::SetConsoleCtrlHandler(OnStopRequest, TRUE);
    const HANDLE ready = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    state_->deviceWindow =
        std::thread(RunDeviceWindow, state_->deviceChanged, ready, &state_->deviceWindowThread);
    ::WaitForSingleObject(ready, INFINITE);
    ::CloseHandle(ready);
}

StopSignals::~StopSignals() {
    ::PostThreadMessageW(state_->deviceWindowThread, WM_QUIT, 0, 0);
    state_->deviceWindow.join();
    ::CloseHandle(state_->deviceChanged);
    ::SetConsoleCtrlHandler(OnStopRequest, FALSE);
}

bool StopSignals::Asked() const { return ::WaitForSingleObject(gStopAsked, 0) == WAIT_OBJECT_0; }

void StopSignals::Wait(int, int ms) const {
    const ULONGLONG end = ::GetTickCount64() + static_cast<ULONGLONG>(ms < 0 ? 0 : ms);
    const HANDLE events[] = {gStopAsked, state_->deviceChanged};
    for (;;) {
        std::string drives = windows::DriveSet();
        if (drives != state_->drives) {
            state_->drives = std::move(drives);
            return;
        }
        DWORD slice = kDiskRereadMs;
        if (ms >= 0) {
            const ULONGLONG now = ::GetTickCount64();
            if (now >= end) return;
            if (end - now < slice) slice = static_cast<DWORD>(end - now);
        }
        const DWORD woken = ::WaitForMultipleObjects(2, events, FALSE, slice);
        if (woken == WAIT_OBJECT_0 || woken == WAIT_OBJECT_0 + 1) {
            state_->drives = windows::DriveSet();
            return;
        }
    }
}

}  // namespace tkx::platform
