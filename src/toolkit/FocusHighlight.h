// The focus highlight of every window of the program: an edit field, a button, a check box, a
// radio button or a list turns yellow while it has the keyboard focus and returns to its system
// colour (window colour for fields and lists, button face for buttons and boxes) when it loses it.
// Its text keeps its own colour where that reads on the background, and is made readable where
// not (a dark palette's light text on the yellow).
#pragma once

#include <QColor>
#include <QObject>

class QApplication;
class QWidget;

namespace tkx::toolkit {

inline const QColor kFocusColour{255, 255, 0};

class FocusHighlight : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs the highlight for the whole application, once, with what goes with the focused
// control: its text stays readable on the yellow, Enter presses a focused command button as Space
// does, and the program's style paints a focused button flat (ProgramStyle); and, as a control
// loses the focus for good when it is disabled, the one readable grey of disabled texts
// (KeepDisabledTextReadable).
void InstallFocusHighlight(QApplication& app);

// The colour a control shows as its background now.
QColor BackgroundOf(const QWidget& widget);

}  // namespace tkx::toolkit
