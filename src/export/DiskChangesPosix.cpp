// The disk window follows the mount table: the kernel marks it changed at every mount and unmount.
#include <unistd.h>

#include <QSocketNotifier>

#include "export/LogicalDiskForm.h"

namespace tkx::exporting {

DiskChanges MachineDiskChanges() {
    return [](QObject& window, std::function<void()> changed) {
        const int fd = platform::OpenMountTableWatch();
        if (fd < 0) return;
        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Exception, &window);
        QObject::connect(notifier, &QSocketNotifier::activated, &window, std::move(changed));
        QObject::connect(notifier, &QObject::destroyed, [fd] { ::close(fd); });
    };
}

}  // namespace tkx::exporting
