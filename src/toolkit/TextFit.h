// How a message text is fitted into the box its window gives it, so that it is always seen whole:
// kept as it is where it fits; otherwise the font is made smaller (down to a floor), then the
// lines are wrapped between words (a path may also break after "/"; never inside a word, never at
// a hyphen), and as a last resort the box grows in height. Pure rules over font metrics, so that
// tests reach them without a window.
#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <QStringList>

class QFontMetrics;

namespace tkx::toolkit {

// A font is made no smaller than this part of its size before the lines are wrapped.
inline constexpr double kSmallestTextScale = 0.7;

struct FittedText {
    QFont font;
    QString text;  // with the line breaks that wrapping added
    int height;    // what the text needs; at least the box's height
};

// `alignment` is the label's (left or centred), which decides how the lines are laid out.
FittedText FitText(const QString& text, const QFont& font, QSize box,
                   Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);

// Breaks each line of `text` so that no line is wider than `width`, between words or after "/";
// a piece that cannot be broken stays whole on its own line.
QStringList WrapLines(const QString& text, const QFontMetrics& metrics, int width);

// The height `text` takes when drawn in `width` with these metrics and alignment.
int TextHeight(const QString& text, const QFontMetrics& metrics, int width,
               Qt::Alignment alignment);

}  // namespace tkx::toolkit
