/*
 * Converts paths between locale-encoded bytes and QString, using Qt's local 8-bit and file-name
 * encodings.
 */
#include <QFile>

#include "toolkit/PathText.h"

namespace tkx::toolkit {

QString PathText(QByteArrayView path) { return QString::fromLocal8Bit(path); }

std::string PathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace tkx::toolkit
