// The disk window follows the drive letters. Windows tells every top-level window when a volume
// arrives or goes (WM_DEVICECHANGE); the set of removable drives is also compared once a second,
// since not every system sends that message (Wine does not).
#include <windows.h>
// After windows.h, whose types it uses.
#include <dbt.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QTimer>
#include <memory>
#include <string>

#include "export/LogicalDiskForm.h"

namespace tkx::exporting {
namespace {

constexpr int kDriveCheckMilliseconds = 1000;

// The removable drives' letters and kinds, as one text: it changes when a drive comes or goes.
std::string DriveSet() {
    std::string drives;
    const DWORD letters = ::GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if ((letters & (DWORD{1} << i)) == 0) continue;
        const wchar_t root[] = {static_cast<wchar_t>(L'A' + i), L':', L'\\', 0};
        drives += static_cast<char>('A' + i);
        drives += static_cast<char>('0' + ::GetDriveTypeW(root));
    }
    return drives;
}

class DeviceChangeFilter : public QAbstractNativeEventFilter {
public:
    explicit DeviceChangeFilter(std::function<void()> changed) : changed_(std::move(changed)) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "windows_generic_MSG") return false;
        const auto* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_DEVICECHANGE &&
            (msg->wParam == DBT_DEVICEARRIVAL || msg->wParam == DBT_DEVICEREMOVECOMPLETE)) {
            changed_();
        }
        return false;
    }

private:
    std::function<void()> changed_;
};

}  // namespace

DiskChanges MachineDiskChanges() {
    return [](QObject& window, std::function<void()> changed) {
        auto filter = std::make_shared<DeviceChangeFilter>(changed);
        QCoreApplication::instance()->installNativeEventFilter(filter.get());
        auto* check = new QTimer(&window);
        QObject::connect(check, &QObject::destroyed, [filter] {
            if (QCoreApplication::instance() != nullptr) {
                QCoreApplication::instance()->removeNativeEventFilter(filter.get());
            }
        });
        QObject::connect(check, &QTimer::timeout, &window,
                         [changed = std::move(changed), last = DriveSet()]() mutable {
                             std::string now = DriveSet();
                             if (now == last) return;
                             last = std::move(now);
                             changed();
                         });
        check->start(kDriveCheckMilliseconds);
    };
}

}  // namespace tkx::exporting
