/*
 * Titles the main window with a fixed name and the program version, and sizes it 640 by 480.
 */
#include "app/MainWindow.h"

#include "config/Version.h"

namespace tkx::app {

QString BaseTitle() {
    return QString::fromUtf8("Конфигуратор TKX40-GPRS \"Ормаск\" v.") +
           QString::fromLatin1(config::kVersion);
}

MainWindow::MainWindow() {
    setWindowTitle(BaseTitle());
    resize(640, 480);
}

}  // namespace tkx::app
