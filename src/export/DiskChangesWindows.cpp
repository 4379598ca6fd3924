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
#include "platform/windows/DriveSet.h"

namespace tkx::exporting {
namespace {

constexpr int kDriveCheckMilliseconds = 1000;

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
        QObject::connect(
            check, &QTimer::timeout, &window,
            [changed = std::move(changed), last = platform::windows::DriveSet()]() mutable {
                std::string now = platform::windows::DriveSet();
                if (now == last) return;
                last = std::move(now);
                changed();
            });
        check->start(kDriveCheckMilliseconds);
    };
}

}  // namespace tkx::exporting
