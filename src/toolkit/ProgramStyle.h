// The program's look over the platform's style: a group box's caption sits on its frame's top
// line, as on the platform the layouts were made for, so that controls placed just below the
// caption stay inside the frame; and a command button with the keyboard focus (its button colour
// is the focus highlight's yellow) is painted flat in that colour, not with the style's gradient.
#pragma once

#include <QProxyStyle>

namespace tkx::toolkit {

class ProgramStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
};

// Puts the program's look over the application's current style, once.
void InstallProgramStyle();

}  // namespace tkx::toolkit
