/*
 * Converts in both directions by way of UTF-8: Windows-1252 bytes to UTF-8 to QString, and back.
 */
#include "platform/gfx/QtAnsiText.h"

#include "platform/text/Windows1252.h"

namespace gfx {

QString AnsiToQString(std::string_view ansi) {
    return QString::fromStdString(txt::AnsiToUtf8(ansi));
}

std::string QStringToAnsi(const QString& text) {
    return txt::Utf8ToAnsi(text.toStdString());
}

}  // namespace gfx
