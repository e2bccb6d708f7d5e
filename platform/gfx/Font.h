#pragma once
// The font of a control or a canvas: face name, size in points, style and colour.

#include <cstdint>
#include <string>

#include "platform/gfx/Color.h"

namespace gfx {

enum FontStyle : std::uint8_t {
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};

struct TFont {
    std::string Name = "MS Sans Serif";
    int Size = 8;
    std::uint8_t Style = 0;  // FontStyle bits
    TColor Color = clWindowText;

    bool Bold() const { return Style & fsBold; }
    bool operator==(const TFont&) const = default;
};

}  // namespace gfx
