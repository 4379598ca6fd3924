// The yardstick of the start-up benchmark: the smallest Qt Widgets program with a window of the
// main window's size, quitting as soon as the window is shown.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(792, 407);
    window.setWindowTitle(QStringLiteral("bare"));
    window.show();
    if (!qEnvironmentVariableIsEmpty("TKX40_QUIT_WHEN_SHOWN")) {
        QTimer::singleShot(0, &app, &QApplication::quit);
    }
    return QApplication::exec();
}
