#include "toolkit/AppIcon.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

namespace tkx::toolkit {

namespace {

// Window frames, task bars and window switchers ask for these sizes; the larger ones are for the
// icon theme, where the desktop entry finds them. Each size is decoded at start-up, so only these.
constexpr int kLargestWindowIcon = 64;

// "tkx40cfg-32.png" is 32 pixels square.
int SizeOfIconFile(const QString& name) {
    const qsizetype dash = name.lastIndexOf(QLatin1Char('-'));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dash < 0 || dot < dash ? 0 : name.mid(dash + 1, dot - dash - 1).toInt();
}

// Read as PNG, said outright: a reader left to guess the format loads every image format plugin
// of the toolkit to ask each of them first.
QImage ReadPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

}  // namespace

void InstallApplicationIcon() {
    // One file per size, so that each place shows a picture drawn for its size, not a scaled one.
    const QDir sizes(QStringLiteral(":/tkx40/icons"));
    QIcon icon;
    for (const QString& file : sizes.entryList(QDir::Files)) {
        const int side = SizeOfIconFile(file);
        if (side > 0 && side <= kLargestWindowIcon) {
            icon.addPixmap(QPixmap::fromImage(ReadPng(sizes.filePath(file))));
        }
    }
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QStringLiteral("tkx40cfg"));
}

}  // namespace tkx::toolkit
