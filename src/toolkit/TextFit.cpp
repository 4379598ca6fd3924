/*
 * Tries three passes in order over pixel sizes, from the font's own size down to a floor of 70% of
 * it (never below 6 px). The first keeps the text unchanged, and the second wraps it at the pieces
 * Pieces finds. The last takes the floor size, lowered further until every piece fits the width,
 * and raises the height to the wrapped text's height. Width is measured line by line without
 * trailing blanks; height comes from the metrics' bounding rectangle at the box's width.
 */
#include "toolkit/TextFit.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "toolkit/Fonts.h"

namespace tkx::toolkit {
namespace {

constexpr int kSmallestPixelSize = 6;

// The pieces of a line between which it may be broken: a piece ends after a run of blanks or
// after "/".
QStringList Pieces(const QString& line) {
    // For "a  b/c" the pieces are "a  ", "b/" and "c"; joined, they give the line back unchanged.
    QStringList pieces;
    QString piece;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        piece += c;
        const bool endOfBlanks =
            c == QLatin1Char(' ') && (i + 1 == line.size() || line.at(i + 1) != QLatin1Char(' '));
        if (endOfBlanks || c == QLatin1Char('/')) {
            pieces.push_back(piece);
            piece.clear();
        }
    }
    if (!piece.isEmpty()) pieces.push_back(piece);
    return pieces;
}

int LineWidth(const QString& line, const QFontMetrics& metrics) {
    // Trailing blanks are dropped, so a piece ending in its break blanks is measured by what is
    // visible.
    QString shown = line;
    while (shown.endsWith(QLatin1Char(' '))) shown.chop(1);
    // An italic face leans past the advance of its last character.
    return ShownWidth(metrics, shown);
}

int WidestLine(const QString& text, const QFontMetrics& metrics) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        widest = std::max(widest, LineWidth(line, metrics));
    }
    return widest;
}

int WidestPiece(const QString& text, const QFontMetrics& metrics) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        for (const QString& piece : Pieces(line)) {
            widest = std::max(widest, LineWidth(piece, metrics));
        }
    }
    return widest;
}

QFont Sized(QFont font, int pixelSize) {
    font.setPixelSize(std::max(kSmallestPixelSize, pixelSize));
    return font;
}

}  // namespace

QStringList WrapLines(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines;
    for (const QString& given : text.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString& piece : Pieces(given)) {
            // A piece is always added to an empty line, so a piece wider than `width` gets a line
            // of its own instead of leaving an empty line before it.
            if (!line.isEmpty() && LineWidth(line + piece, metrics) > width) {
                while (line.endsWith(QLatin1Char(' '))) line.chop(1);
                lines.push_back(line);
                line.clear();
            }
            line += piece;
        }
        // An empty given line, as between two "\n", still yields one empty line, so blank lines
        // survive.
        lines.push_back(line);
    }
    return lines;
}

int TextHeight(const QString& text, const QFontMetrics& metrics, int width,
               Qt::Alignment alignment) {
    // The height of 1 << 16 leaves the bounding rectangle room for every line at this width.
    return metrics.boundingRect(QRect(0, 0, width, 1 << 16), static_cast<int>(alignment), text)
        .height();
}

FittedText FitText(const QString& text, const QFont& font, QSize box, Qt::Alignment alignment) {
    // A font sized in points reports pixelSize() as -1, so its size is taken from the font as
    // resolved.
    const int largest = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    // A 13 px font gives 13 × 0.7 = 9.1, rounded to 9, so sizes 13 down to 9 are tried; a 7 px
    // font gives 5, raised to 6.
    const int floor =
        std::max(kSmallestPixelSize, static_cast<int>(std::lround(largest * kSmallestTextScale)));
    const auto fits = [&](const QString& shown, const QFont& candidate) {
        const QFontMetrics metrics(candidate);
        return WidestLine(shown, metrics) <= box.width() &&
               TextHeight(shown, metrics, box.width(), alignment) <= box.height();
    };
    // Smaller first, as the captions do.
    for (int size = largest; size >= floor; --size) {
        const QFont candidate = Sized(font, size);
        if (fits(text, candidate)) return {candidate, text, box.height()};
    }
    // Then wrapped, at the largest size at which the wrapped lines fit the box.
    for (int size = largest; size >= floor; --size) {
        const QFont candidate = Sized(font, size);
        const QFontMetrics metrics(candidate);
        // Pieces are never split, so at a size where one is wider than the box, wrapping cannot
        // help and is skipped.
        if (WidestPiece(text, metrics) > box.width()) continue;
        const QString wrapped = WrapLines(text, metrics, box.width()).join(QLatin1Char('\n'));
        if (fits(wrapped, candidate)) return {candidate, wrapped, box.height()};
    }
    // Last, the box grows; a piece wider than the box makes the font smaller still, since a word
    // is never broken.
    int size = floor;
    // At 6 px the loop stops, whatever the pieces' widths.
    while (size > kSmallestPixelSize &&
           WidestPiece(text, QFontMetrics(Sized(font, size))) > box.width()) {
        --size;
    }
    const QFont smallest = Sized(font, size);
    const QFontMetrics metrics(smallest);
    const QString wrapped = WrapLines(text, metrics, box.width()).join(QLatin1Char('\n'));
    return {smallest, wrapped,
            std::max(box.height(), TextHeight(wrapped, metrics, box.width(), alignment))};
}

}  // namespace tkx::toolkit
