#include "toolkit/ShownMark.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <ctime>

namespace tkx::toolkit {
namespace {

class FirstExpose : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && window != nullptr && window->isExposed()) {
            timespec now{};
            ::clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("shown %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL +
                                            static_cast<long long>(now.tv_nsec));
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
