#pragma once
// Conversion between the programs' Windows-1252 text and Qt's Unicode strings. Characters
// that Windows-1252 cannot hold become '?'.

#include <QString>
#include <string>
#include <string_view>

namespace gfx {

QString AnsiToQString(std::string_view ansi);
std::string QStringToAnsi(const QString& text);

}  // namespace gfx
