#include "platform/gfx/QtFont.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/gfx/QtAnsiText.h"

namespace gfx {

namespace {
std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

QString FaceFor(const std::string& name) {
    const std::string lower = Lower(name);
    if (lower == "ms sans serif" || lower == "arial" || lower == "tahoma" || lower.empty())
        return QStringLiteral("Liberation Sans");
    if (lower == "courier new" || lower == "courier")
        return QStringLiteral("Liberation Mono");
    return AnsiToQString(name);
}

// "MS Sans Serif" is a bitmap face cut in sizes from 8 points up: a smaller size is drawn in the
// 8-point cut, so text asked for smaller stays readable.
constexpr int kSmallestBitmapFacePoints = 8;

int PointsFor(const TFont& font) {
    if (font.Size <= 0)
        return 8;
    if (Lower(font.Name) == "ms sans serif")
        return std::max(font.Size, kSmallestBitmapFacePoints);
    return font.Size;
}
}  // namespace

int PixelSize(int points, int dpi) {
    return (points * dpi + 36) / 72;
}

QFont ToQFont(const TFont& font, int dpi) {
    QFont q(FaceFor(font.Name));
    q.setPixelSize(PixelSize(PointsFor(font), dpi));
    q.setBold(font.Style & fsBold);
    q.setItalic(font.Style & fsItalic);
    q.setUnderline(font.Style & fsUnderline);
    q.setStrikeOut(font.Style & fsStrikeOut);
    if (Lower(font.Name).find("courier") != std::string::npos)
        q.setStyleHint(QFont::Monospace);
    return q;
}

QColor ToQColor(TColor color) {
    const TColor c = RgbOf(color);
    return QColor(static_cast<int>(RedOf(c)), static_cast<int>(GreenOf(c)),
                  static_cast<int>(BlueOf(c)));
}

}  // namespace gfx
