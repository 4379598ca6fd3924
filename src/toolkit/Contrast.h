// Readable pairs of text and background colours. Where the program sets one colour of a pair, the
// other (its partner) is set too: kept where it already reads well with it, otherwise moved
// toward black or white, whichever needs the smaller move, until the pair reads at kReadable.
// Black or white always gets there, whatever the palette.
#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>

class QWidget;

namespace tkx::toolkit {

// The contrast ratio the texts of the program have at least against their background.
inline constexpr double kReadable = 4.5;

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
double Luminance(const QColor& colour);
// Contrast ratio of two colours, 1 to 21.
double Contrast(const QColor& a, const QColor& b);

// `partner` as it is when it reads against `fixed`, else moved toward black or white until it
// does.
QColor ReadablePartner(const QColor& fixed, const QColor& partner);

// Sets the text colour of a widget's pair (text and background roles) and makes the text read
// against the background.
void SetReadableText(QWidget& widget, QPalette::ColorRole textRole,
                     QPalette::ColorRole backgroundRole, const QColor& text);

// A widget whose text colour is set elsewhere, and changed while the program runs: whenever its
// palette changes, its background becomes the partner of its text colour, and is filled.
void KeepBackgroundReadable(QWidget& widget);

}  // namespace tkx::toolkit
