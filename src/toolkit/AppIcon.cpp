#include "toolkit/AppIcon.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

namespace tkx::toolkit {

void InstallApplicationIcon() {
    // One file per size, so that each place shows a picture drawn for its size, not a scaled one.
    const QDir sizes(QStringLiteral(":/tkx40/icons"));
    QIcon icon;
    for (const QString& file : sizes.entryList(QDir::Files)) icon.addFile(sizes.filePath(file));
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QStringLiteral("tkx40cfg"));
}

}  // namespace tkx::toolkit
