/*
 * Builds every main-window title from one base caption plus the version; start-up and file titles
 * differ only in separator and name.
 */
#include "ui/Titles.h"

#include "config/Version.h"

namespace tkx::ui {

QString BaseTitle() {
    return QString::fromUtf8("Конфигуратор TKX40-GPRS \"Ормаск\" v.") +
           QString::fromLatin1(config::kVersion);
}

QString StartupTitle(const QString& givenName) { return BaseTitle() + ":" + givenName; }

QString FileTitle(const QString& fullPath) { return BaseTitle() + " =>> " + fullPath; }

}  // namespace tkx::ui
