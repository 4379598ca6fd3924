// Checks of what a person sees and hears of a window, shared by the window tests: a group box's
// caption on its frame, a control painted flat in one colour, readable colour pairs under a dark
// palette, and the name a screen reader gives a control.
#pragma once

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <map>

#include "toolkit/Contrast.h"

namespace tkx::test {

// The first row, from the top, in which column x of the picture differs from its top pixel.
inline int FirstLineAt(const QImage& image, int x) {
    const QRgb background = image.pixel(x, 0);
    for (int y = 1; y < image.height(); ++y) {
        if (image.pixel(x, y) != background) return y;
    }
    return -1;
}

// The group box's caption on the top line of its frame, every control inside the frame.
inline void ExpectCaptionOnFrame(QGroupBox& box) {
    SCOPED_TRACE(box.title().toStdString());
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect caption =
        box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    EXPECT_GE(caption.width(), box.fontMetrics().horizontalAdvance(box.title()));
    EXPECT_LE(caption.right(), box.width());
    const QImage image = box.grab().toImage();
    const int line = FirstLineAt(image, 3);  // left of the caption
    EXPECT_GE(line, caption.top());
    EXPECT_LE(line, caption.bottom());
    EXPECT_LT(image.height() - 3, box.height());
    for (const QWidget* child : box.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isHidden()) continue;
        const QRect place = child->geometry();
        EXPECT_GT(place.top(), line + 1) << child->objectName().toStdString();
        EXPECT_GT(place.left(), 1) << child->objectName().toStdString();
        EXPECT_LT(place.right(), box.width() - 2) << child->objectName().toStdString();
        EXPECT_LT(place.bottom(), box.height() - 2) << child->objectName().toStdString();
    }
}

// Every pixel of a ring a few pixels inside the control's edge.
inline void ExpectFlat(QWidget& control, const QColor& colour) {
    const QImage image = control.grab().toImage();
    const int inset = 3;
    for (int x = inset; x < image.width() - inset; ++x) {
        EXPECT_EQ(QColor(image.pixel(x, inset)), colour) << x;
        EXPECT_EQ(QColor(image.pixel(x, image.height() - 1 - inset)), colour) << x;
    }
    for (int y = inset; y < image.height() - inset; ++y) {
        EXPECT_EQ(QColor(image.pixel(inset, y)), colour) << y;
        EXPECT_EQ(QColor(image.pixel(image.width() - 1 - inset, y)), colour) << y;
    }
}

// A dark desktop's palette for the whole application while a test runs.
class DarkPalette {
public:
    static inline const QColor kDimGrey{95, 95, 95};

    DarkPalette() : old_(QApplication::palette()) {
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(30, 30, 30));
        dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
        dark.setColor(QPalette::Base, QColor(20, 20, 20));
        dark.setColor(QPalette::Text, QColor(235, 235, 235));
        dark.setColor(QPalette::Button, QColor(45, 45, 45));
        dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
        // Disabled texts in a dim grey, as dark desktops have them: below 3:1 on the window.
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            dark.setColor(QPalette::Disabled, role, kDimGrey);
        }
        QApplication::setPalette(dark);
    }
    ~DarkPalette() { QApplication::setPalette(old_); }

private:
    QPalette old_;
};

inline void ExpectReadable(const QWidget& widget, QPalette::ColorRole text,
                           QPalette::ColorRole background, double needed = toolkit::kReadable) {
    const QPalette& palette = widget.palette();
    EXPECT_GE(toolkit::Contrast(palette.color(text), palette.color(background)), needed)
        << widget.objectName().toStdString() << " " << palette.color(text).name().toStdString()
        << " on " << palette.color(background).name().toStdString();
}

// A text as a person sees it: on the background (the most frequent pixel), the ink that stands
// out most from it.
struct SeenText {
    QColor background;
    QColor ink;
};

inline SeenText LookAtText(const QImage& image) {
    std::map<QRgb, int> count;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) ++count[image.pixel(x, y)];
    }
    SeenText seen;
    int most = 0;
    for (const auto& [pixel, n] : count) {
        if (n > most) most = n, seen.background = QColor(pixel);
    }
    seen.ink = seen.background;
    for (const auto& [pixel, n] : count) {
        if (toolkit::Contrast(QColor(pixel), seen.background) >
            toolkit::Contrast(seen.ink, seen.background)) {
            seen.ink = QColor(pixel);
        }
    }
    return seen;
}

inline QString NameOf(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

}  // namespace tkx::test
