// The keyboard rules of buttons in every window of the program.
//
// Enter (Return or the keypad's Enter) on a command button that has the keyboard focus presses it,
// in every window, as Space does; dialogs' own default-button handling never takes it first.
#pragma once

#include <QObject>

class QButtonGroup;

namespace tkx::toolkit {

class EnterPressesButton : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Tab and Shift+Tab into the group's radio buttons land on the checked one, the way into a group
// of choices on the platform the layouts were made for: only the checked button takes the focus
// from the keyboard, the others take it from the mouse (and the arrow keys within the group).
void TabToCheckedRadio(QButtonGroup& group);

}  // namespace tkx::toolkit
