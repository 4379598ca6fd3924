// The label font search skips the sizes and spacings that cannot line the colons up without
// measuring them; what it finds must be what trying every one of them finds.
#include <gtest/gtest.h>

#include <QFontMetrics>

#include "toolkit/Fonts.h"
#include "ui/MainWindowLayout.h"

namespace tkx::ui {
namespace {

using toolkit::CaptionPlace;
using toolkit::ColonGroup;

// Every size from the largest down, every spacing from none to the most, each measured.
QFont TryingEvery(QFont font, const std::vector<ColonGroup>& groups,
                  const std::vector<CaptionPlace>& captions) {
    for (int size = font.pixelSize(); size >= 6; --size) {
        font.setPixelSize(size);
        for (int step = 0; step <= 10; ++step) {
            font.setLetterSpacing(QFont::AbsoluteSpacing, -step * size / 200.0);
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
        }
    }
    EXPECT_GE(compared, 3);
}

}  // namespace
}  // namespace tkx::ui
