/*
 * Measures colour contrast from relative luminance and moves colours until text reads against its
 * background. ReadablePartner does the moving, and the other functions choose which colour stays
 * fixed. SetReadableText moves a widget's text colour, BackgroundKeeper moves a widget's window
 * colour against its surroundings, and DisabledTextKeeper moves the application's disabled text
 * colours. Both keepers are event filters that apply again after each palette change.
 */
#include "toolkit/Contrast.h"

#include <QApplication>
#include <QEvent>
#include <QFontInfo>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace tkx::toolkit {
namespace {

constexpr int kMoveSteps = 20;

double Linear(double channel) {
    // Turns an sRGB channel value from 0 to 1 into linear light: a straight line up to 0.04045, a
    // 2.4 power curve above it.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

QColor Mixed(const QColor& from, const QColor& to, double part) {
    const auto mix = [part](int a, int b) {
        // Each channel is rounded, so halfway from (200, 100, 0) to black gives (100, 50, 0); the
        // result is opaque.
        return static_cast<int>(std::lround(a + (b - a) * part));
    };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()));
}

// The palette role's colour becomes the partner of its text role's colour.
class BackgroundKeeper : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PaletteChange) {
            if (auto* widget = qobject_cast<QWidget*>(watched)) Apply(*widget);
        }
        return false;
    }

    static void Apply(QWidget& widget) {
        QPalette palette = widget.palette();
        // The partner is worked out from what surrounds the widget, not from the background an
        // earlier text colour asked for: a widget back at a colour that reads on its window
        // shows the window's own colour again.
        const QPalette around = widget.parentWidget() ? widget.parentWidget()->palette()
                                                      : QApplication::palette(&widget);
        bool changed = false;
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            const QColor wanted = ReadablePartner(palette.color(group, QPalette::WindowText),
                                                  around.color(group, QPalette::Window),
                                                  NeededContrast(widget.font()));
            if (wanted != palette.color(group, QPalette::Window)) {
                palette.setColor(group, QPalette::Window, wanted);
                changed = true;
            }
        }
        if (changed) widget.setPalette(palette);  // reports one more change, which finds none
    }
};

// The application palette is put right again after every change of it.
class DisabledTextKeeper : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == QCoreApplication::instance() &&
            event->type() == QEvent::ApplicationPaletteChange) {
            Apply();
        }
        return false;
    }

    static void Apply() {
        const QPalette now = QApplication::palette();
        const QPalette readable = WithReadableDisabledText(now);
        // Setting it reports one more change, which finds nothing to do.
        if (readable != now) QApplication::setPalette(readable);
    }
};

}  // namespace

double Luminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) +
           0.0722 * Linear(rgb.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The ratio ranges from 1 for equal luminance to 21 for black on white: (1 + 0.05) / (0 +
    // 0.05).
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double NeededContrast(const QFont& font) {
    constexpr double kLargePixels = 24;
    constexpr double kLargeBoldPixels = 18.67;
    // The font is measured as actually shown, so a substituted font's pixel size decides; bold
    // text counts as large from 18.67 pixels, other text from 24.
    const QFontInfo shown(font);
    const double pixels = shown.pixelSize();
    const bool bold = shown.weight() >= QFont::Bold;
    return pixels >= (bold ? kLargeBoldPixels : kLargePixels) ? kReadableLarge : kReadable;
}

QColor ReadablePartner(const QColor& fixed, const QColor& partner, double needed) {
    if (Contrast(fixed, partner) >= needed) return partner;
    // Tries twenty steps of 5 percent each toward black and toward white. The first step where
    // either reaches the need wins, taking the stronger of the two, so the colour changes only as
    // much as it must.
    for (int step = 1; step <= kMoveSteps; ++step) {
        const double part = static_cast<double>(step) / kMoveSteps;
        const QColor darker = Mixed(partner, Qt::black, part);
        const QColor lighter = Mixed(partner, Qt::white, part);
        const double dark = Contrast(fixed, darker);
        const double light = Contrast(fixed, lighter);
        if (dark >= needed || light >= needed) return dark >= light ? darker : lighter;
    }
    // The last step has already tried pure black and pure white, so this returns the better of the
    // two even though neither reaches the need.
    return Contrast(fixed, Qt::black) >= Contrast(fixed, Qt::white) ? QColor(Qt::black)
                                                                    : QColor(Qt::white);
}

void SetReadableText(QWidget& widget, QPalette::ColorRole textRole,
                     QPalette::ColorRole backgroundRole, const QColor& text) {
    QPalette palette = widget.palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Here the background stays fixed and the text colour moves.
        palette.setColor(group, textRole,
                         ReadablePartner(palette.color(group, backgroundRole), text));
        // Writing the background back marks it as set in this widget's palette, so it stops
        // following the parent's palette and the chosen text stays readable against it.
        palette.setColor(group, backgroundRole, palette.color(group, backgroundRole));
    }
    widget.setPalette(palette);
}

QPalette WithReadableDisabledText(QPalette palette) {
    constexpr std::pair<QPalette::ColorRole, QPalette::ColorRole> kPairs[]{
        {QPalette::WindowText, QPalette::Window},
        {QPalette::Text, QPalette::Base},
        {QPalette::ButtonText, QPalette::Button}};
    for (const auto& [text, background] : kPairs) {
        // Only the Disabled group changes; in each pair the text colour moves against its
        // background until it reaches kReadableDisabled.
        palette.setColor(
            QPalette::Disabled, text,
            ReadablePartner(palette.color(QPalette::Disabled, background),
                            palette.color(QPalette::Disabled, text), kReadableDisabled));
    }
    return palette;
}

void KeepDisabledTextReadable(QApplication& app) {
    static const QString kName = QStringLiteral("tkxDisabledTextKeeper");
    // A second call finds the keeper by name among the application's direct children and returns,
    // so only one filter is installed.
    if (app.findChild<QObject*>(kName, Qt::FindDirectChildrenOnly) != nullptr) return;
    auto* keeper = new DisabledTextKeeper(&app);
    keeper->setObjectName(kName);
    app.installEventFilter(keeper);
    DisabledTextKeeper::Apply();
}

void KeepBackgroundReadable(QWidget& widget) {
    // Without auto-fill the widget does not paint its Window colour, so the chosen background
    // would not show.
    widget.setAutoFillBackground(true);
    BackgroundKeeper::Apply(widget);
    widget.installEventFilter(new BackgroundKeeper(&widget));
}

}  // namespace tkx::toolkit
