/*
 * Picks the start-up file: the first argument as given, else config.cry when present, else
 * config.ini.
 */
#include "ui/Startup.h"

#include <QFileInfo>

namespace tkx::ui {

QString StartupFileName(const QStringList& arguments) {
    if (!arguments.isEmpty()) return arguments.front();
    const QString encrypted = QStringLiteral("./config.cry");
    return QFileInfo::exists(encrypted) ? encrypted : QStringLiteral("./config.ini");
}

}  // namespace tkx::ui
