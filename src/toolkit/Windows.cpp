/*
 * Thin helpers over QWidget and QDialog calls for a window's size, position, frame flags and modal
 * run.
 */
#include "toolkit/Windows.h"

#include <QGuiApplication>
#include <QScreen>

namespace tkx::toolkit {

void FixClientSize(QWidget& window, QSize size) { window.setFixedSize(size); }

void CentreOver(QWidget& window, const QWidget* owner) {
    QRect area;
    // A hidden owner gives no frame to centre on, so a screen's available area, without its
    // panels, is used instead.
    if (owner != nullptr && owner->isVisible()) {
        area = owner->frameGeometry();
    } else {
        const QScreen* screen = owner != nullptr ? owner->screen() : nullptr;
        if (screen == nullptr) screen = QGuiApplication::primaryScreen();
        // With no screen at all, the window keeps its position.
        if (screen == nullptr) return;
        area = screen->availableGeometry();
    }
    QRect frame = window.frameGeometry();
    frame.moveCenter(area.center());
    window.move(frame.topLeft());
}

void UseDialogFrame(QDialog& dialog) {
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);
}

int RunModal(QDialog& dialog) { return dialog.exec(); }

}  // namespace tkx::toolkit
