#include "toolkit/Fonts.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cmath>
#include <limits>

#include "toolkit/FittingCache.h"

namespace tkx::toolkit {
namespace {

constexpr int kProbePixelSize = 100;

// Separates the parts of a remembered fitting's question: a character no caption or family holds.
const QChar kApart(0x1f);

QFont::StyleHint HintFor(const QString& family) {
    return family == kCourierNew ? QFont::TypeWriter : QFont::SansSerif;
}

// The face the platform shows for a family in one style, and its cell height at the probe size
// (the same for every size of a scalable face). Where the family is an alias (Arial, where only its
// metric twin is installed), the font database searches the substitutes every time a size or
// style of it is first asked for, the costliest part of loading a font; the family it finds the
// first time is asked for by its own name from then on, which gives the same faces.
struct Face {
    QString family;
    double cellAtProbe;
};

const Face& FaceOf(const QString& family, unsigned style) {
    static QHash<QString, QString> shownFamilies;
    static QHash<QString, Face> faces;
    const QString key = family + QString::number(style & (Bold | Italic));
    if (const auto it = faces.constFind(key); it != faces.constEnd()) return *it;
    // Loading the face at the probe size to measure it costs more than the rest of a font's set-up;
    // what it gave is remembered between runs, for the same font setup.
    const QString question = QStringLiteral("face") + kApart + key;
    if (const auto answer = RememberedFitting(question)) {
        const qsizetype blank = answer->indexOf(QLatin1Char(' '));
        bool ok = false;
        const double cell = answer->left(blank).toDouble(&ok);
        if (blank > 0 && ok) {
            const QString shown = answer->mid(blank + 1);
            shownFamilies.insert(family, shown);
            return *faces.insert(key, {shown, cell});
        }
    }
    QFont probe(shownFamilies.value(family, family));
    probe.setStyleHint(HintFor(family));
    probe.setHintingPreference(QFont::PreferVerticalHinting);
    probe.setPixelSize(kProbePixelSize);
    probe.setBold((style & Bold) != 0);
    probe.setItalic((style & Italic) != 0);
    const double cell = QFontMetricsF(probe).height();
    if (!shownFamilies.contains(family)) {
        const QString shown = QFontInfo(probe).family();
        shownFamilies.insert(family, shown.isEmpty() ? family : shown);
    }
    const Face& face =
        *faces.insert(key, {shownFamilies.value(family), cell > 0 ? cell : kProbePixelSize});
    RememberFitting(question,
                    QString::number(face.cellAtProbe, 'g', 17) + QLatin1Char(' ') + face.family);
    return face;
}

}  // namespace

QFont FontByHeight(const QString& family, int height, unsigned style) {
    const Face& face = FaceOf(family, style);
    QFont font(face.family);
    font.setStyleHint(HintFor(family));
    // Glyphs go where the face's design puts them along the line, not to whole pixels: the
    // fittings below work a text's width out from one measurement, which holds only so. Windows
    // hints fully by default, which made the colons of the labels line up at 11 pixels alone.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setBold((style & Bold) != 0);
    font.setItalic((style & Italic) != 0);
    font.setUnderline((style & Underline) != 0);
    const double scale = kProbePixelSize / face.cellAtProbe;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(height * scale))));
    return font;
}

QFont WindowFont(const QString& family) { return QFont(FaceOf(family, Bold).family); }

int ShownWidth(const QFontMetrics& metrics, const QString& text) {
    return std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right() + 1);
}

int ColonX(const QFontMetrics& metrics, const ColonPlace& place) {
    const qsizetype colon = place.caption.lastIndexOf(QLatin1Char(':'));
    return place.x + metrics.horizontalAdvance(place.caption.left(std::max<qsizetype>(colon, 0)));
}

namespace {

bool CaptionsFit(const QFontMetrics& metrics, const std::vector<CaptionPlace>& captions) {
    for (const auto& [caption, width] : captions) {
        if (ShownWidth(metrics, caption) > width) return false;
    }
    return true;
}

bool ColonsLineUp(const QFontMetrics& metrics, const std::vector<ColonGroup>& groups) {
    for (const ColonGroup& group : groups) {
        int lowest = std::numeric_limits<int>::max();
        int highest = std::numeric_limits<int>::min();
        for (const ColonPlace& place : group) {
            const int x = ColonX(metrics, place);
            lowest = std::min(lowest, x);
            highest = std::max(highest, x);
        }
        if (highest - lowest > kColonTolerance) return false;
    }
    return true;
}

// A text's advance can be worked out from one measurement at another size and without letter
// spacing: a scalable face's advances grow with the size (glyph positions are not hinted
// sideways), and letter spacing is added to every glyph's advance, word spacing to every blank's,
// so the text widens by its length times the one and its blanks times the other. The rounding of
// glyph positions separates the estimate from the measurement by a little per glyph; a candidate
// whose estimate misses by more than that cannot pass when measured, and is not measured. Measuring
// means shaping the text at a face loaded for that size, the costly part of fitting.
struct Spacing {
    double letter = 0;
    double word = 0;
};

struct Measured {
    double advance;    // at the measured size, without letter spacing
    double inkBeyond;  // how far the ink reaches past the advance there
    qsizetype length;
    qsizetype blanks;

    double Slack() const { return 2 + length / 32.0; }
    double Advance(double scale, Spacing spacing) const {
        return advance * scale + length * spacing.letter + blanks * spacing.word;
    }
    double Shown(double scale, Spacing spacing) const {
        return Advance(scale, spacing) + inkBeyond * scale;
    }
};

Measured Measure(const QFontMetricsF& metrics, const QString& text) {
    const double advance = metrics.horizontalAdvance(text);
    return {advance, std::max(0.0, metrics.boundingRect(text).right() - advance), text.size(),
            text.count(QLatin1Char(' '))};
}

QFont Spaced(QFont font, Spacing spacing) {
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing.letter);
    font.setWordSpacing(spacing.word);
    return font;
}

// The face at the probe size, without spacing: the size its cell height was measured at, so
// measuring there loads no other size of the face.
QFont AtProbeSize(QFont font) {
    font.setPixelSize(kProbePixelSize);
    return Spaced(font, {});
}

// Captions measured once, at the probe size.
class CaptionEstimates {
public:
    CaptionEstimates(const QFont& font, const std::vector<CaptionPlace>& captions) {
        const QFontMetricsF metrics(AtProbeSize(font));
        for (const auto& [caption, width] : captions) {
            captions_.emplace_back(width, Measure(metrics, caption));
        }
    }

    // False only where some caption, measured at this size and spacing, would certainly not fit.
    bool MayFit(int size, Spacing spacing = {}) const {
        const double scale = Scale(size);
        for (const auto& [width, caption] : captions_) {
            if (caption.Shown(scale, spacing) > width + caption.Slack()) return false;
        }
        return true;
    }

protected:
    static double Scale(int size) { return static_cast<double>(size) / kProbePixelSize; }

private:
    std::vector<std::pair<int, Measured>> captions_;
};

// The colon prefixes of the groups as well.
class ColonEstimates : public CaptionEstimates {
public:
    ColonEstimates(const QFont& font, const std::vector<ColonGroup>& groups,
                   const std::vector<CaptionPlace>& captions)
        : CaptionEstimates(font, captions) {
        const QFontMetricsF metrics(AtProbeSize(font));
        for (const ColonGroup& group : groups) {
            auto& measured = prefixes_.emplace_back();
            for (const ColonPlace& place : group) {
                const qsizetype colon = place.caption.lastIndexOf(QLatin1Char(':'));
                measured.emplace_back(
                    place.x, Measure(metrics, place.caption.left(std::max<qsizetype>(colon, 0))));
            }
        }
    }

    bool MayLineUp(int size, Spacing spacing) const {
        const double scale = Scale(size);
        for (const auto& group : prefixes_) {
            double lowest = std::numeric_limits<double>::max();
            double highest = std::numeric_limits<double>::lowest();
            double slack = 0;
            for (const auto& [x, prefix] : group) {
                lowest = std::min(lowest, x + prefix.Advance(scale, spacing));
                highest = std::max(highest, x + prefix.Advance(scale, spacing));
                slack = std::max(slack, prefix.Slack());
            }
            if (highest - lowest > kColonTolerance + 2 * slack) return false;
        }
        return MayFit(size, spacing);
    }

private:
    std::vector<std::vector<std::pair<int, Measured>>> prefixes_;
};

QString Question(const char* fitting, const QFont& font,
                 const std::vector<CaptionPlace>& captions) {
    // The font's description leaves out its hinting, by which the same font measures otherwise.
    QString question = QString::fromLatin1(fitting) + kApart + font.toString() + kApart +
                       QString::number(font.hintingPreference());
    for (const auto& [caption, width] : captions) {
        question += kApart + caption + kApart + QString::number(width);
    }
    return question;
}

QFont SearchFittingSize(QFont font, const std::vector<CaptionPlace>& captions) {
    if (font.pixelSize() <= 6) return font;
    const CaptionEstimates estimates(font, captions);
    for (int size = font.pixelSize(); size > 6; --size) {
        if (!estimates.MayFit(size)) continue;
        font.setPixelSize(size);
        if (CaptionsFit(QFontMetrics(font), captions)) return font;
    }
    font.setPixelSize(6);
    return font;
}

}  // namespace

// The searches measure the captions many times at several sizes: what they found is remembered
// between runs, for the same font setup, fonts and captions.
QFont FitCaptions(QFont font, const std::vector<CaptionPlace>& captions) {
    if (font.pixelSize() <= 6) return font;
    const QString question = Question("fit", font, captions);
    if (const auto answer = RememberedFitting(question)) {
        bool ok = false;
        const int size = answer->toInt(&ok);
        if (ok && size >= 6 && size <= font.pixelSize()) {
            font.setPixelSize(size);
            return font;
        }
    }
    font = SearchFittingSize(font, captions);
    RememberFitting(question, QString::number(font.pixelSize()));
    return font;
}

std::vector<int> WordSpacingSteps() {
    std::vector<int> steps{0};
    for (int step = 1; step <= kWordSpacingSteps; ++step) {
        steps.push_back(-step);
        steps.push_back(step);
    }
    return steps;
}

namespace {

QFont SearchAlignment(QFont font, const std::vector<ColonGroup>& groups,
                      const std::vector<CaptionPlace>& captions) {
    static const std::vector<int> wordSteps = WordSpacingSteps();
    const int largest = font.pixelSize();
    const ColonEstimates estimates(font, groups, captions);
    for (int size = largest; size >= 6; --size) {
        for (int letterStep = 0; letterStep <= kLetterSpacingSteps; ++letterStep) {
            for (const int wordStep : wordSteps) {
                const Spacing spacing{-letterStep * kSpacingStep * size,
                                      wordStep * kSpacingStep * size};
                if (!estimates.MayLineUp(size, spacing)) continue;
                font.setPixelSize(size);
                font = Spaced(font, spacing);
                const QFontMetrics metrics(font);
                if (ColonsLineUp(metrics, groups) && CaptionsFit(metrics, captions)) return font;
            }
        }
    }
    font.setPixelSize(largest);
    return SearchFittingSize(Spaced(font, {}), captions);
}

}  // namespace

QFont AlignColons(QFont font, const std::vector<ColonGroup>& groups,
                  const std::vector<CaptionPlace>& captions) {
    QString question = Question("align", font, captions);
    for (const ColonGroup& group : groups) {
        question += kApart + QStringLiteral("group");
        for (const ColonPlace& place : group) {
            question += kApart + place.caption + kApart + QString::number(place.x);
        }
    }
    if (const auto answer = RememberedFitting(question)) {
        const QStringList parts = answer->split(QLatin1Char(' '));
        bool sizeOk = false, letterOk = false, wordOk = false;
        if (parts.size() == 3) {
            const int size = parts[0].toInt(&sizeOk);
            const Spacing spacing{parts[1].toDouble(&letterOk), parts[2].toDouble(&wordOk)};
            if (sizeOk && letterOk && wordOk && size >= 6 && size <= font.pixelSize()) {
                font.setPixelSize(size);
                return Spaced(font, spacing);
            }
        }
    }
    font = SearchAlignment(font, groups, captions);
    RememberFitting(question, QString::number(font.pixelSize()) + QLatin1Char(' ') +
                                  QString::number(font.letterSpacing(), 'g', 17) +
                                  QLatin1Char(' ') + QString::number(font.wordSpacing(), 'g', 17));
    return font;
}

void FitFontToField(QLineEdit& field, int characters) {
    QStyleOptionFrame option;
    option.initFrom(&field);
    const int frame = field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field);
    constexpr int kInnerMargins = 2 * 2 + 1;  // the edit's text margins and the caret
    const int available = field.width() - 2 * frame - kInnerMargins;
    field.setFont(FitCaptions(field.font(), {{QString(characters, QLatin1Char('0')), available}}));
}

}  // namespace tkx::toolkit
