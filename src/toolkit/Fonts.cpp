#include "toolkit/Fonts.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cmath>
#include <limits>

namespace tkx::toolkit {
namespace {

constexpr int kProbePixelSize = 100;

// Cell height of the face at the probe size; the same for every size of a scalable face.
double CellHeightAtProbe(const QString& family, unsigned style) {
    static QHash<QString, double> cache;
    const QString key = family + QString::number(style & (Bold | Italic));
    if (const auto it = cache.constFind(key); it != cache.constEnd()) return *it;
    QFont probe(family);
    probe.setPixelSize(kProbePixelSize);
    probe.setBold((style & Bold) != 0);
    probe.setItalic((style & Italic) != 0);
    const double cell = QFontMetricsF(probe).height();
    cache.insert(key, cell > 0 ? cell : kProbePixelSize);
    return cache.value(key);
}

}  // namespace

QFont FontByHeight(const QString& family, int height, unsigned style) {
    QFont font(family);
    font.setStyleHint(family == kCourierNew ? QFont::TypeWriter : QFont::SansSerif);
    font.setBold((style & Bold) != 0);
    font.setItalic((style & Italic) != 0);
    font.setUnderline((style & Underline) != 0);
    const double scale = kProbePixelSize / CellHeightAtProbe(family, style);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(height * scale))));
    return font;
}

int ShownWidth(const QFontMetrics& metrics, const QString& text) {
    return std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right() + 1);
}

QFont FitCaptions(QFont font, const std::vector<CaptionPlace>& captions) {
    const auto fits = [&captions](const QFont& candidate) {
        const QFontMetrics metrics(candidate);
        for (const auto& [caption, width] : captions) {
            if (ShownWidth(metrics, caption) > width) return false;
        }
        return true;
    };
    while (font.pixelSize() > 6 && !fits(font)) font.setPixelSize(font.pixelSize() - 1);
    return font;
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

}  // namespace

namespace {

// A text's advance can be worked out from one measurement at another size and without letter
// spacing: a scalable face's advances grow with the size (glyph positions are not hinted
// sideways), and the spacing is added to every glyph's advance, so the text widens by its length
// times the spacing. Only the rounding of glyph positions separates the estimate from the
// measurement, so a candidate whose estimate misses by more than kEstimateSlack pixels cannot
// pass when measured, and is not measured.
constexpr int kEstimateSlack = 3;

struct Measured {
    double advance;    // at the measured size, without letter spacing
    double inkBeyond;  // how far the ink reaches past the advance there
    qsizetype length;
};

Measured Measure(const QFontMetricsF& metrics, const QString& text) {
    const double advance = metrics.horizontalAdvance(text);
    return {advance, std::max(0.0, metrics.boundingRect(text).right() - advance), text.size()};
}

// The captions and the colon prefixes measured once, at the largest size, without spacing.
class Estimates {
public:
    Estimates(QFont font, const std::vector<ColonGroup>& groups,
              const std::vector<CaptionPlace>& captions)
        : size_(font.pixelSize()) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
        const QFontMetricsF metrics(font);
        for (const ColonGroup& group : groups) {
            auto& measured = prefixes_.emplace_back();
            for (const ColonPlace& place : group) {
                const qsizetype colon = place.caption.lastIndexOf(QLatin1Char(':'));
                measured.emplace_back(
                    place.x, Measure(metrics, place.caption.left(std::max<qsizetype>(colon, 0))));
            }
        }
        for (const auto& [caption, width] : captions) {
            captions_.emplace_back(width, Measure(metrics, caption));
        }
    }

    // False only where the measurement at this size and spacing would certainly fail too.
    bool MayPass(int size, double spacing) const {
        const double scale = static_cast<double>(size) / size_;
        const auto estimate = [&](const Measured& m) {
            return m.advance * scale + m.length * spacing;
        };
        for (const auto& group : prefixes_) {
            double lowest = std::numeric_limits<double>::max();
            double highest = std::numeric_limits<double>::lowest();
            for (const auto& [x, prefix] : group) {
                lowest = std::min(lowest, x + estimate(prefix));
                highest = std::max(highest, x + estimate(prefix));
            }
            if (highest - lowest > kColonTolerance + 2 * kEstimateSlack) return false;
        }
        for (const auto& [width, caption] : captions_) {
            if (estimate(caption) + caption.inkBeyond * scale > width + kEstimateSlack) {
                return false;
            }
        }
        return true;
    }

private:
    int size_;
    std::vector<std::vector<std::pair<int, Measured>>> prefixes_;
    std::vector<std::pair<int, Measured>> captions_;
};

}  // namespace

QFont AlignColons(QFont font, const std::vector<ColonGroup>& groups,
                  const std::vector<CaptionPlace>& captions) {
    constexpr int kSpacingSteps = 10;  // of a two-hundredth of the size each
    constexpr double kSpacingStep = 1 / 200.0;
    const int largest = font.pixelSize();
    const Estimates estimates(font, groups, captions);
    for (int size = largest; size >= 6; --size) {
        for (int step = 0; step <= kSpacingSteps; ++step) {
            const double spacing = -step * kSpacingStep * size;
            if (!estimates.MayPass(size, spacing)) continue;
            font.setPixelSize(size);
            font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
            const QFontMetrics metrics(font);
            if (ColonsLineUp(metrics, groups) && CaptionsFit(metrics, captions)) return font;
        }
    }
    font.setPixelSize(largest);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    return FitCaptions(font, captions);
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
