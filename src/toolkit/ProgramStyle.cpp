/*
 * A proxy style that lays out and draws group boxes itself and gives a focused push button a flat
 * panel, leaving everything else to its base style. subControlRect places the caption indented at
 * the top and runs the frame's top line through the caption's middle. drawComplexControl uses
 * those same rectangles to draw an etched frame with a gap for the caption, then the caption text.
 * InstallProgramStyle wraps the application's current style in this proxy, once.
 */
#include "toolkit/ProgramStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>
#include <algorithm>

#include "toolkit/FocusHighlight.h"

namespace tkx::toolkit {
namespace {

constexpr int kCaptionIndent = 8;

// The caption's place: at the top of the box, a little in from its left edge.
QRect CaptionRect(const QStyleOptionGroupBox& box) {
    const QFontMetrics& metrics = box.fontMetrics;
    // The caption gets its advance plus 2 pixels, but no more than the box leaves between its two
    // indents. For a box 100 wide and a 120-pixel text, that is min(122, 84) = 84. A box narrower
    // than 16 gives 0.
    const int width =
        std::min(metrics.horizontalAdvance(box.text) + 2, box.rect.width() - 2 * kCaptionIndent);
    return {box.rect.left() + kCaptionIndent, box.rect.top(), std::max(width, 0), metrics.height()};
}

// The frame's top line runs through the middle of the caption.
int FrameTop(const QStyleOptionGroupBox& box) {
    if (box.text.isEmpty()) return box.rect.top();
    // For a font 15 pixels high, the frame starts 7 pixels below the box's top.
    return box.rect.top() + box.fontMetrics.height() / 2;
}

}  // namespace

QRect ProgramStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                   SubControl sub, const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || box == nullptr) {
        return QProxyStyle::subControlRect(control, option, sub, widget);
    }
    switch (sub) {
        case SC_GroupBoxLabel:
            return CaptionRect(*box);
        case SC_GroupBoxFrame:
            return box->rect.adjusted(0, FrameTop(*box) - box->rect.top(), 0, 0);
        case SC_GroupBoxContents: {
            const int frame = pixelMetric(PM_DefaultFrameWidth, option, widget);
            // The contents are inset by the frame width on every side, measured from the frame's
            // top line, not from the box's top.
            return box->rect.adjusted(frame, FrameTop(*box) - box->rect.top() + frame, -frame,
                                      -frame);
        }
        default:
            return QProxyStyle::subControlRect(control, option, sub, widget);
    }
}

void ProgramStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || box == nullptr) {
        return QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
    const QRect caption = subControlRect(control, option, SC_GroupBoxLabel, widget);
    if (box->subControls & SC_GroupBoxFrame) {
        // An etched line, drawn here: the style's own frame keeps a margin for a caption above it.
        const QRect frame = subControlRect(control, option, SC_GroupBoxFrame, widget);
        painter->save();
        QRegion region(box->rect);
        // The caption's rectangle, widened by 2 pixels on each side, is clipped out so the line
        // stops short of the text.
        if (!box->text.isEmpty()) region -= caption.adjusted(-2, 0, 2, 0);
        painter->setClipRegion(region);
        painter->setPen(box->palette.color(QPalette::Mid));
        // A Mid rectangle and a Light one offset by a pixel form the etched double line.
        painter->drawRect(frame.adjusted(0, 0, -2, -2));
        painter->setPen(box->palette.color(QPalette::Light));
        painter->drawRect(frame.adjusted(1, 1, -1, -1));
        painter->restore();
    }
    if ((box->subControls & SC_GroupBoxLabel) && !box->text.isEmpty()) {
        QColor colour = box->textColor;
        // An invalid textColor in the option falls back to the palette's window text colour.
        if (!colour.isValid()) colour = box->palette.color(QPalette::WindowText);
        painter->save();
        painter->setPen(colour);
        painter->drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                          box->text);
        painter->restore();
    }
}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    // The highlight's colour marks the button with the focus, also while its window is not yet
    // (or no longer) the active one.
    const bool focusedCommand = element == PE_PanelButtonCommand &&
                                option->palette.color(QPalette::Button) == kFocusColour &&
                                qobject_cast<const QPushButton*>(widget) != nullptr;
    if (!focusedCommand) return QProxyStyle::drawPrimitive(element, option, painter, widget);
    // The outline is drawn one pixel in on the right and bottom so that it stays inside
    // option->rect.
    const QRect panel = option->rect.adjusted(0, 0, -1, -1);
    painter->save();
    painter->fillRect(option->rect, option->palette.color(QPalette::Button));
    painter->setPen(option->palette.color(QPalette::Shadow));
    painter->drawRect(panel);
    painter->restore();
}

void InstallProgramStyle() {
    // When the application's style is already a ProgramStyle, the function returns, so calling it
    // again never wraps the style twice.
    if (dynamic_cast<ProgramStyle*>(QApplication::style()) != nullptr) return;
    // A new base is made from the current style's name, because the proxy owns its base. Fusion is
    // used when that name cannot be created.
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    if (base == nullptr) base = QStyleFactory::create(QStringLiteral("Fusion"));
    QApplication::setStyle(new ProgramStyle(base));
}

}  // namespace tkx::toolkit
