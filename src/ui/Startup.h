// The choice of the file read at start-up.
#pragma once

#include <QString>
#include <QStringList>

namespace tkx::ui {

// The first program argument as given; without one "./config.cry" when it exists, else
// "./config.ini", both in the working folder.
QString StartupFileName(const QStringList& arguments);

}  // namespace tkx::ui
