#include "toolkit/ShownMark.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <ctime>

#include <unistd.h>

namespace tkx::toolkit {
namespace {

// The memory the process holds in RAM now, in KiB; 0 where the system does not say.
long ResidentKiB() {
    long pages = 0, resident = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return 0;
    const bool read = std::fscanf(statm, "%ld %ld", &pages, &resident) == 2;
    std::fclose(statm);
    return read ? resident * (::sysconf(_SC_PAGESIZE) / 1024) : 0;
}

class FirstExpose : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && window != nullptr && window->isExposed()) {
            timespec now{};
            ::clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("shown %lld %ld\n",
                        static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                        ResidentKiB());
            std::fflush(stdout);
            watched->removeEventFilter(this);
            QCoreApplication::quit();
        }
        return false;
    }
};

}  // namespace

void QuitOnceShownIfAsked(QWidget& window) {
    if (qEnvironmentVariableIsEmpty("TKX40_QUIT_WHEN_SHOWN")) return;
    QWindow* handle = window.windowHandle();
    if (handle == nullptr) return;
    handle->installEventFilter(new FirstExpose(handle));
}

}  // namespace tkx::toolkit
