// Fixed-size windows, centred on the screen or over their owner, and running one modally.
#pragma once

#include <QDialog>
#include <QSize>

namespace tkx::toolkit {

// The client area fixed at `size`; the user cannot resize the window.
void FixClientSize(QWidget& window, QSize size);

// Centres the window over its owner's frame, or on the owner's (or the primary) screen.
void CentreOver(QWidget& window, const QWidget* owner);

// A dialog frame: title bar with a close button, no minimise or maximise boxes, no icon.
void UseDialogFrame(QDialog& dialog);

// Shows the dialog modally and returns the result its closing button set (0 when it was closed
// otherwise).
int RunModal(QDialog& dialog);

}  // namespace tkx::toolkit
