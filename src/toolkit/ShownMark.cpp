/*
 * Installs, only when TKX40_QUIT_WHEN_SHOWN is set, a filter on the widget's native window that
 * waits for an expose event while the window is really exposed. It then prints the time and the
 * resident memory, removes itself and asks the event loop to quit.
 */
#include "toolkit/ShownMark.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdio>

#include "platform/ProcessMemory.h"

namespace tkx::toolkit {
namespace {

class FirstExpose : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && window != nullptr && window->isExposed()) {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("shown %lld %ld\n",
                        static_cast<long long>(
                            std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                        platform::ResidentKiB());
            std::fflush(stdout);
            // Removed first, so an expose arriving before the loop has ended prints no second
            // line.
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
    // A widget not yet shown has no native window, so nothing would be watched.
    if (handle == nullptr) return;
    handle->installEventFilter(new FirstExpose(handle));
}

}  // namespace tkx::toolkit
