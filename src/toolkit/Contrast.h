// Readable pairs of text and background colours. Where the program sets one colour of a pair, the
// other (its partner) is set too: kept where it already reads well with it, otherwise moved
// toward black or white, whichever needs the smaller move, until the pair reads at kReadable.
// Black or white always gets there, whatever the palette.
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPalette>

class QApplication;
class QWidget;

namespace tkx::toolkit {

// The contrast ratio the texts of the program have at least against their background.
inline constexpr double kReadable = 4.5;
// Large text (at least 24 pixels, or 18.67 pixels bold: 18 and 14 points) reads at a lower
// ratio.
inline constexpr double kReadableLarge = 3.0;

// The ratio a text in this font needs: kReadableLarge for large text, else kReadable.
double NeededContrast(const QFont& font);

// The texts of disabled controls read at this ratio at least: grey, but still legible.
inline constexpr double kReadableDisabled = 3.0;

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
double Luminance(const QColor& colour);
// Contrast ratio of two colours, 1 to 21.
double Contrast(const QColor& a, const QColor& b);

// `partner` as it is when it reads against `fixed` (at the ratio `needed`), else moved toward
// black or white until it does.
QColor ReadablePartner(const QColor& fixed, const QColor& partner, double needed = kReadable);

// Sets the text colour of a widget's pair (text and background roles) and makes the text read
// against the background.
void SetReadableText(QWidget& widget, QPalette::ColorRole textRole,
                     QPalette::ColorRole backgroundRole, const QColor& text);

// The palette with the disabled group's text colours (window text, text, button text) made the
// partners of their backgrounds at kReadableDisabled; the enabled groups as they are.
QPalette WithReadableDisabledText(QPalette palette);

// Keeps the application's palette so, whatever palette the desktop or the program sets later:
// every disabled control shows the same grey for its kind of background.
void KeepDisabledTextReadable(QApplication& app);

// A widget whose text colour is set elsewhere, and changed while the program runs: whenever its
// palette changes, its background becomes the partner of its text colour (at the ratio its font
// needs), and is filled: the colour of what surrounds it wherever the text reads on that.
void KeepBackgroundReadable(QWidget& widget);

}  // namespace tkx::toolkit
