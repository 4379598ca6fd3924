/*
 * Starts a QApplication, which must exist before any widget, then checks that the main window
 * opens with the base title and version and accepts closing.
 */
#include "app/MainWindow.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

TEST(MainWindow, ShowsTheBaseTitleAndCloses) {
    int argc = 1;
    char name[] = "app_tests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    tkx::app::MainWindow window;
    window.show();
    EXPECT_EQ(window.windowTitle().toStdString(), "Конфигуратор TKX40-GPRS \"Ормаск\" v.4.2.4.0");
    EXPECT_TRUE(window.close());
}

}  // namespace
