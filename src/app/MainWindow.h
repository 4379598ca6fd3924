// The configurator's main window.
#pragma once

#include <QString>
#include <QWidget>

namespace tkx::app {

// "Конфигуратор TKX40-GPRS "Ормаск" v." and the program version.
QString BaseTitle();

class MainWindow : public QWidget {
public:
    MainWindow();
};

}  // namespace tkx::app
