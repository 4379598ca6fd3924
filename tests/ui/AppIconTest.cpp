// The program's icon as the windows get it: every size a window asks for is there (the resource
// is linked into the program), each is a real picture of its size, and a top-level window shows
// it.
#include "toolkit/AppIcon.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QWidget>

namespace tkx::toolkit {
namespace {

TEST(ApplicationIcon, EverySizeDrawnAndOnEveryWindow) {
    InstallApplicationIcon();
    const QIcon icon = QApplication::windowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (const int side : {16, 22, 24, 32, 48, 64}) {
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
        const QImage image = icon.pixmap(QSize(side, side)).toImage();
        ASSERT_EQ(image.size(), QSize(side, side)) << side;
        // The middle of the mark is opaque, the very corner (outside the rounded square) is not.
        EXPECT_EQ(qAlpha(image.pixel(side / 2, side / 2)), 255) << side;
        EXPECT_LT(qAlpha(image.pixel(0, 0)), 128) << side;
    }
    QWidget window;
    window.show();
    EXPECT_EQ(window.windowIcon().cacheKey(), icon.cacheKey());
    EXPECT_EQ(QGuiApplication::desktopFileName(), "tkx40cfg");
}

}  // namespace
}  // namespace tkx::toolkit
