// The main window's titles.
#pragma once

#include <QString>

namespace tkx::ui {

// "Конфигуратор TKX40-GPRS "Ормаск" v." and the program version.
QString BaseTitle();
// After a start-up file was read: the base title, ":" and the name exactly as it was given.
QString StartupTitle(const QString& givenName);
// After a file was opened or saved by a command: the base title, " =>> " and its full path.
QString FileTitle(const QString& fullPath);

}  // namespace tkx::ui
