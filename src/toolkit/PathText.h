// File paths between the window and the layers below it. Below, a path is the system's name in
// UTF-8 (on Windows the platform layer turns it into UTF-16 at every call); the window shows and
// edits it as a QString. Qt's own QFile::encodeName would give Windows' ANSI code page instead.
#pragma once

#include <QString>
#include <string>

namespace tkx::toolkit {

inline std::string PathBytes(const QString& shown) { return shown.toUtf8().toStdString(); }

inline QString ShownPath(const std::string& path) { return QString::fromUtf8(path); }

}  // namespace tkx::toolkit
