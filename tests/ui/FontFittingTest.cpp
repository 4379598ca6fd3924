// The font searches skip the sizes and spacings that cannot fit the captions or line the colons up
// without measuring them; what they find must be what trying every one of them finds.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetrics>

#include "toolkit/FittingCache.h"
#include "toolkit/FontSetup.h"
#include "toolkit/Fonts.h"
#include "ui/MainWindowLayout.h"

namespace tkx::ui {
namespace {

using toolkit::CaptionPlace;
using toolkit::ColonGroup;

// Every size from the largest down, every letter spacing from none to the most, with every
// change of the blanks from none to the most (narrower first), each measured.
QFont TryingEvery(QFont font, const std::vector<ColonGroup>& groups,
                  const std::vector<CaptionPlace>& captions) {
    for (int size = font.pixelSize(); size >= 6; --size) {
        font.setPixelSize(size);
        for (int step = 0; step <= 10; ++step) {
            for (int blanks = 0; blanks <= 2 * toolkit::kWordSpacingSteps; ++blanks) {
                font.setLetterSpacing(QFont::AbsoluteSpacing, -step * size / 200.0);
                const int blankStep = (blanks + 1) / 2 * (blanks % 2 == 1 ? -1 : 1);
                font.setWordSpacing(blankStep * size / 200.0);
                const QFontMetrics metrics(font);
                bool pass = true;
                for (const ColonGroup& group : groups) {
                    int lowest = 1 << 30, highest = -(1 << 30);
                    for (const auto& place : group) {
                        lowest = std::min(lowest, toolkit::ColonX(metrics, place));
                        highest = std::max(highest, toolkit::ColonX(metrics, place));
                    }
                    pass = pass && highest - lowest <= toolkit::kColonTolerance;
                }
                for (const auto& [caption, width] : captions) {
                    pass = pass && toolkit::ShownWidth(metrics, caption) <= width;
                }
                if (pass) return font;
            }
        }
    }
    return {};
}

TEST(FontFitting, TheSearchFindsWhatTryingEverySpacingFinds) {
    const LabelCaptions& labels = AllLabelCaptions();
    int compared = 0;
    const unsigned styles[] = {toolkit::Bold, toolkit::Regular, toolkit::Bold | toolkit::Italic};
    for (const unsigned style : styles) {
        for (const int height : {kLabelHeight, 18, 26}) {
            const QFont start = toolkit::FontByHeight(toolkit::kArial, height, style);
            const QFont found = toolkit::AlignColons(start, labels.colonGroups, labels.captions);
            const QFont expected = TryingEvery(start, labels.colonGroups, labels.captions);
            if (expected.pixelSize() <= 0) continue;  // no size lines them up: fitted otherwise
            ++compared;
            SCOPED_TRACE(testing::Message() << "height " << height << " style " << style);
            EXPECT_EQ(found.pixelSize(), expected.pixelSize());
            EXPECT_EQ(found.letterSpacing(), expected.letterSpacing());
            EXPECT_EQ(found.wordSpacing(), expected.wordSpacing());
        }
    }
    EXPECT_GE(compared, 3);
}

// Every size from the font's own down, each measured.
QFont TryingEverySize(QFont font, const std::vector<CaptionPlace>& captions) {
    const auto fits = [&](const QFont& candidate) {
        const QFontMetrics metrics(candidate);
        for (const auto& [caption, width] : captions) {
            if (toolkit::ShownWidth(metrics, caption) > width) return false;
        }
        return true;
    };
    while (font.pixelSize() > 6 && !fits(font)) font.setPixelSize(font.pixelSize() - 1);
    return font;
}

TEST(FontFitting, FittingCaptionsFindsWhatTryingEverySizeFinds) {
    const std::vector<std::vector<CaptionPlace>> sets{
        AllLabelCaptions().captions,
        {{QStringLiteral("9999 из 9999"), 177}},
        {{QStringLiteral("Выбрать файл \"вручную\""), 241}, {QStringLiteral("Открыть"), 90}},
        {{QStringLiteral("0000-0000-0000"), 150}},
        {{QStringLiteral("Конфигурация успешно записана в файл:"), 120}},
    };
    const unsigned styles[] = {toolkit::Bold, toolkit::Regular, toolkit::Bold | toolkit::Italic};
    for (const QString& family : {toolkit::kArial, toolkit::kCourierNew}) {
        for (const unsigned style : styles) {
            for (const int height : {20, 26, 33, 40}) {
                for (const auto& captions : sets) {
                    const QFont start = toolkit::FontByHeight(family, height, style);
                    SCOPED_TRACE(testing::Message()
                                 << family.toStdString() << " " << height << " " << style << " "
                                 << captions.front().first.toStdString());
                    EXPECT_EQ(toolkit::FitCaptions(start, captions).pixelSize(),
                              TryingEverySize(start, captions).pixelSize());
                }
            }
        }
    }
}

// A fitting found once is remembered for the next start: what comes back is the font the search
// found, spacing and all, and only under the font setup it was found under.
TEST(FontFitting, ARememberedFittingIsWhatTheSearchFoundUnderTheSameFontSetup) {
    const LabelCaptions& labels = AllLabelCaptions();
    const QFont start = toolkit::FontByHeight(toolkit::kArial, 25, toolkit::Bold);
    QFile::remove(toolkit::RememberedFittingsPath());
    toolkit::ReloadRememberedFittings();
    const QFont searched = toolkit::AlignColons(start, labels.colonGroups, labels.captions);
    const QFont fitted = toolkit::FitCaptions(start, {{QStringLiteral("9999 из 9999"), 120}});
    toolkit::ReloadRememberedFittings();
    const QFont remembered = toolkit::AlignColons(start, labels.colonGroups, labels.captions);
    EXPECT_EQ(remembered, searched);
    EXPECT_EQ(remembered.resolveMask(), searched.resolveMask());
    EXPECT_EQ(remembered.letterSpacing(), searched.letterSpacing());
    EXPECT_EQ(remembered.wordSpacing(), searched.wordSpacing());
    EXPECT_EQ(toolkit::FitCaptions(start, {{QStringLiteral("9999 из 9999"), 120}}), fitted);

    // The file as written, its answers replaced by a size the search would never give: used under
    // this font setup, ignored under any other.
    QFile file(toolkit::RememberedFittingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    ASSERT_EQ(lines.front(), toolkit::FontSetupFingerprint());
    for (QByteArray& line : lines) {
        if (line.startsWith("align")) line = line.left(line.indexOf('\t')) + "\t7 0 0";
    }
    for (const bool sameSetup : {true, false}) {
        SCOPED_TRACE(sameSetup ? "same font setup" : "another font setup");
        lines.front() = sameSetup ? toolkit::FontSetupFingerprint() : QByteArray("another");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(lines.join('\n'));
        file.close();
        toolkit::ReloadRememberedFittings();
        const QFont answer = toolkit::AlignColons(start, labels.colonGroups, labels.captions);
        EXPECT_EQ(answer.pixelSize(), sameSetup ? 7 : searched.pixelSize());
    }
    QFile::remove(toolkit::RememberedFittingsPath());
    toolkit::ReloadRememberedFittings();
}

}  // namespace
}  // namespace tkx::ui
