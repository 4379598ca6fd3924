// Paths as the layers below the windows keep them, in a std::string: the file system's own bytes
// on Linux (decoded as the locale says), UTF-8 on Windows (whose file names are UTF-16, which the
// platform layer converts at the system call). The windows show and take them as QString.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <string>

namespace tkx::toolkit {

QString PathText(QByteArrayView path);
std::string PathBytes(const QString& path);

}  // namespace tkx::toolkit
