#include "toolkit/PathText.h"

namespace tkx::toolkit {

// Not the ANSI code page QFile::decodeName would take here: it holds few of a name's letters.
QString PathText(QByteArrayView path) { return QString::fromUtf8(path); }

std::string PathBytes(const QString& path) { return path.toStdString(); }

}  // namespace tkx::toolkit
