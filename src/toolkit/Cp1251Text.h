// The window's edge between its texts (QString) and the Windows-1251 bytes that the record and
// the rules hold.
#pragma once

#include <QString>
#include <string>

namespace tkx::toolkit {

QString FromCp1251(const std::string& bytes);
// Characters that Windows-1251 cannot hold are left out.
std::string ToCp1251(const QString& text);
// The text without those characters.
QString Representable(const QString& text);
// A typed character as its Windows-1251 byte; false when it has none.
bool TypedByte(const QString& typed, char& byte);

// A text from the rules (UTF-8, CR LF line breaks) as the window shows it.
QString Shown(const std::string& utf8);

}  // namespace tkx::toolkit
