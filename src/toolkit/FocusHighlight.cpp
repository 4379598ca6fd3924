#include "toolkit/FocusHighlight.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QVariant>

#include "toolkit/ButtonKeys.h"
#include "toolkit/Contrast.h"
#include "toolkit/ProgramStyle.h"

namespace tkx::toolkit {
namespace {

// The palette role that paints the control's background, if it is one that is highlighted.
std::optional<QPalette::ColorRole> BackgroundRole(const QWidget& widget) {
    if (qobject_cast<const QLineEdit*>(&widget) != nullptr) return QPalette::Base;
    if (qobject_cast<const QAbstractItemView*>(&widget) != nullptr) return QPalette::Base;
    if (qobject_cast<const QCheckBox*>(&widget) != nullptr ||
        qobject_cast<const QRadioButton*>(&widget) != nullptr) {
        return QPalette::Window;
    }
    if (qobject_cast<const QAbstractButton*>(&widget) != nullptr) return QPalette::Button;
    return std::nullopt;
}

// Check boxes and radio buttons paint no background of their own: they fill it with the
// button face, which the highlight then replaces.
QColor SystemColour(const QWidget& widget, QPalette::ColorGroup group, QPalette::ColorRole role) {
    const QPalette system = QApplication::palette(&widget);
    return role == QPalette::Window ? system.color(group, QPalette::Button)
                                    : system.color(group, role);
}

// The palette role of the control's text, the partner of its background.
QPalette::ColorRole TextRole(QPalette::ColorRole background) {
    switch (background) {
        case QPalette::Base:
            return QPalette::Text;
        case QPalette::Button:
            return QPalette::ButtonText;
        default:
            return QPalette::WindowText;
    }
}

// The control's palette as the program set it before the first highlight: its own text colours.
QPalette OwnPalette(QWidget& widget) {
    static const char* const kOwn = "tkxOwnPalette";
    const QVariant own = widget.property(kOwn);
    if (own.isValid()) return own.value<QPalette>();
    widget.setProperty(kOwn, QVariant::fromValue(widget.palette()));
    return widget.palette();
}

void Paint(QWidget& widget, QPalette::ColorRole role, bool focused) {
    const QPalette own = OwnPalette(widget);
    QPalette palette = widget.palette();
    const QPalette::ColorRole textRole = TextRole(role);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        const QColor background = focused ? kFocusColour : SystemColour(widget, group, role);
        palette.setColor(group, role, background);
        // The text keeps its own colour where that reads on the background.
        palette.setColor(group, textRole, ReadablePartner(background, own.color(group, textRole)));
    }
    // A disabled control has no focus: it shows the system's colours, the grey of every other
    // disabled control.
    const QPalette system = QApplication::palette(&widget);
    palette.setColor(QPalette::Disabled, role, SystemColour(widget, QPalette::Disabled, role));
    palette.setColor(QPalette::Disabled, textRole, system.color(QPalette::Disabled, textRole));
    if (role == QPalette::Window) {
        // Qt fills these with the button role; the window role carries the highlight instead.
        widget.setBackgroundRole(QPalette::Window);
        widget.setAutoFillBackground(true);
    }
    widget.setPalette(palette);
}

}  // namespace

bool FocusHighlight::eventFilter(QObject* watched, QEvent* event) {
    const bool gained = event->type() == QEvent::FocusIn;
    if (!gained && event->type() != QEvent::FocusOut) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) return false;
    if (const auto role = BackgroundRole(*widget)) Paint(*widget, *role, gained);
    return false;
}

void InstallFocusHighlight(QApplication& app) {
    static const QString kName = QStringLiteral("tkxFocusHighlight");
    if (app.findChild<QObject*>(kName, Qt::FindDirectChildrenOnly) != nullptr) return;
    auto* highlight = new FocusHighlight(&app);
    highlight->setObjectName(kName);
    app.installEventFilter(highlight);
    app.installEventFilter(new EnterPressesButton(&app));
    InstallProgramStyle();
    KeepDisabledTextReadable(app);
}

QColor BackgroundOf(const QWidget& widget) {
    const auto role = BackgroundRole(widget);
    return widget.palette().color(role.value_or(QPalette::Window));
}

}  // namespace tkx::toolkit
