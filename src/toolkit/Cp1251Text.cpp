/*
 * Converts the window's texts to and from Windows-1251 bytes through the config conversions.
 * Converting to bytes drops any character without a byte, so Representable shows what a text keeps
 * after a round trip.
 */
#include "toolkit/Cp1251Text.h"

#include <QList>

#include "config/Cp1251.h"

namespace tkx::toolkit {

QString FromCp1251(const std::string& bytes) {
    return QString::fromStdString(config::Cp1251ToUtf8(bytes));
}

std::string ToCp1251(const QString& text) {
    std::string bytes;
    for (const char32_t c : text.toUcs4()) {
        if (const auto byte = config::CodePointToCp1251(c)) bytes += *byte;
    }
    return bytes;
}

QString Representable(const QString& text) { return FromCp1251(ToCp1251(text)); }

bool TypedByte(const QString& typed, char& byte) {
    const QList<uint> codePoints = typed.toUcs4();
    // Exactly one code point is accepted: empty or longer input returns false and leaves byte as
    // it was.
    if (codePoints.size() != 1) return false;
    const auto converted = config::CodePointToCp1251(codePoints.front());
    if (!converted) return false;
    byte = *converted;
    return true;
}

QString Shown(const std::string& utf8) {
    return QString::fromStdString(utf8).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace tkx::toolkit
