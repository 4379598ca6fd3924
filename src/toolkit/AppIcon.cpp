#include "toolkit/AppIcon.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "toolkit/AppIconPixels.h"

namespace tkx::toolkit {

void InstallApplicationIcon() {
    // One picture per size, so that each place shows a picture drawn for its size, not a scaled
    // one. The pixels are the PNGs' own, decoded at build time: decoding them here would cost
    // the start-up more than the rest of the icon's set-up.
    QIcon icon;
    for (const IconPixels& size : WindowIconPixels()) {
        icon.addPixmap(
            QPixmap::fromImage(QImage(size.argb, size.width, size.height, QImage::Format_ARGB32)));
    }
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QStringLiteral("tkx40cfg"));
}

}  // namespace tkx::toolkit
