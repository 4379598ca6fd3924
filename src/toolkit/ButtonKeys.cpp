/*
 * Makes plain Enter click the focused, enabled push button through an event filter, and keeps a
 * radio group's keyboard focus on its checked button.
 */
#include "toolkit/ButtonKeys.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QPushButton>

namespace tkx::toolkit {

bool EnterPressesButton::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* button = qobject_cast<QPushButton*>(watched);
    // Keys reach the control that has the focus.
    if (button == nullptr || !button->isEnabled()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // The keypad flag is masked so that keypad Enter counts as plain Enter; any other modifier
    // leaves the key alone.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (!enter || modifiers != Qt::NoModifier) return false;
    button->click();
    return true;
}

namespace {

void TakeTabFocusOnlyWhenChecked(QButtonGroup& group) {
    for (QAbstractButton* button : group.buttons()) {
        button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

}  // namespace

void TabToCheckedRadio(QButtonGroup& group) {
    TakeTabFocusOnlyWhenChecked(group);
    // Runs again on every toggle, so the focus policy follows the checked button; the group is the
    // connection's context, so the connection ends with the group.
    QObject::connect(&group, &QButtonGroup::buttonToggled, &group,
                     [&group] { TakeTabFocusOnlyWhenChecked(group); });
}

}  // namespace tkx::toolkit
