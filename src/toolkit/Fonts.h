// Fonts by family, cell height in pixels and style, as the window layouts give them.
#pragma once

#include <QFont>
#include <QString>
#include <utility>
#include <vector>

class QFontMetrics;
class QLineEdit;

namespace tkx::toolkit {

enum FontStyle : unsigned {
    Regular = 0,
    Bold = 1u << 0,
    Italic = 1u << 1,
    Underline = 1u << 2,
};

// `height` is the height of the font's character cell (ascent plus descent) in pixels, the measure
// the layouts use; the font's pixel size is derived from the face's own proportions.
QFont FontByHeight(const QString& family, int height, unsigned style = Regular);

// The family at the default size and weight, for the texts a window's controls inherit.
QFont WindowFont(const QString& family);

// A caption and the width it has to fit in.
using CaptionPlace = std::pair<QString, int>;

// The width a text takes when drawn from x = 0: its advance, or where its ink ends if that is
// further (a glyph may reach past its advance).
int ShownWidth(const QFontMetrics& metrics, const QString& text);

// The font made smaller, if needed, until every caption fits its width: captions are always seen
// whole, whatever face the platform picked.
QFont FitCaptions(QFont font, const std::vector<CaptionPlace>& captions);

// A caption that ends in a colon, with the x of its label: the runs of blanks in such captions
// line the colons of a group of labels up.
struct ColonPlace {
    QString caption;
    int x;
};
using ColonGroup = std::vector<ColonPlace>;

// How far apart the colons of one group may land, in pixels.
inline constexpr int kColonTolerance = 3;

// Where the caption's last colon starts: the label's x and the advance of the text before it.
int ColonX(const QFontMetrics& metrics, const ColonPlace& place);

// The spacings AlignColons tries, in steps of a two-hundredth of the size: letters set closer by
// up to kLetterSpacingSteps steps, blanks narrower or wider by up to kWordSpacingSteps.
inline constexpr double kSpacingStep = 1 / 200.0;
inline constexpr int kLetterSpacingSteps = 10;
inline constexpr int kWordSpacingSteps = 10;

// The font at the largest size up to its own at which the colons of every group land within
// kColonTolerance of each other and every caption fits its width. The letters may be set a little
// closer, and the blanks (the runs of blanks are what lines the colons up) made a little narrower
// or wider (each never by more than a twentieth of the size), where the face's blanks and letters
// would otherwise not line the colons up; the least letter spacing is taken, and with it the least
// change of the blanks. Without any such size, the captions are only fitted.
QFont AlignColons(QFont font, const std::vector<ColonGroup>& groups,
                  const std::vector<CaptionPlace>& captions);

// Makes the field's font smaller, if needed, until `characters` digits fit inside the field: a
// fixed-width mask is always seen whole, whatever face the platform picked.
void FitFontToField(QLineEdit& field, int characters);

inline const QString kArial = QStringLiteral("Arial");
inline const QString kCourierNew = QStringLiteral("Courier New");

}  // namespace tkx::toolkit
