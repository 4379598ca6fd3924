// The yardstick of the start-up benchmark: the smallest Qt Widgets program with a window of the
// main window's size, telling when its window reached the screen as tkx40cfg does. With "--label"
// the window shows one caption: the least a window with any text pays, font set-up included.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

#include "toolkit/ShownMark.h"

int main(int argc, char** argv) {
    const bool withLabel = argc > 1 && std::strcmp(argv[1], "--label") == 0;
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(792, 407);
    window.setWindowTitle(QStringLiteral("bare"));
    if (withLabel) (new QLabel(QStringLiteral("Идентификатор:"), &window))->move(8, 8);
    window.show();
    tkx::toolkit::QuitOnceShownIfAsked(window);
    return QApplication::exec();
}
