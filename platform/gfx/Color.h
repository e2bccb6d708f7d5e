#pragma once
// Colours are Windows colour numbers: red in the low byte, green in the middle, blue in the
// third byte. Numbers with the top bit set name a system colour (button face, window, ...),
// which RgbOf resolves to a fixed light theme.

#include <cstdint>

namespace gfx {

using TColor = std::uint32_t;

constexpr TColor Rgb(unsigned r, unsigned g, unsigned b) {
    return (r & 0xff) | ((g & 0xff) << 8) | ((b & 0xff) << 16);
}
constexpr unsigned RedOf(TColor c) {
    return c & 0xff;
}
constexpr unsigned GreenOf(TColor c) {
    return (c >> 8) & 0xff;
}
constexpr unsigned BlueOf(TColor c) {
    return (c >> 16) & 0xff;
}

constexpr TColor clBlack = Rgb(0, 0, 0);
constexpr TColor clMaroon = Rgb(128, 0, 0);
constexpr TColor clGreen = Rgb(0, 128, 0);
constexpr TColor clOlive = Rgb(128, 128, 0);
constexpr TColor clNavy = Rgb(0, 0, 128);
constexpr TColor clPurple = Rgb(128, 0, 128);
constexpr TColor clTeal = Rgb(0, 128, 128);
constexpr TColor clGray = Rgb(128, 128, 128);
constexpr TColor clSilver = Rgb(192, 192, 192);
constexpr TColor clRed = Rgb(255, 0, 0);
constexpr TColor clLime = Rgb(0, 255, 0);
constexpr TColor clYellow = Rgb(255, 255, 0);
constexpr TColor clBlue = Rgb(0, 0, 255);
constexpr TColor clFuchsia = Rgb(255, 0, 255);
constexpr TColor clAqua = Rgb(0, 255, 255);
constexpr TColor clWhite = Rgb(255, 255, 255);

// System colours.
constexpr TColor kSystemColorFlag = 0x80000000u;
constexpr TColor clWindow = kSystemColorFlag | 5;
constexpr TColor clWindowText = kSystemColorFlag | 8;
constexpr TColor clBtnFace = kSystemColorFlag | 15;
constexpr TColor clBtnShadow = kSystemColorFlag | 16;
constexpr TColor clGrayText = kSystemColorFlag | 17;
constexpr TColor clBtnText = kSystemColorFlag | 18;
constexpr TColor clHighlight = kSystemColorFlag | 13;
constexpr TColor clHighlightText = kSystemColorFlag | 14;
constexpr TColor clAppWorkSpace = kSystemColorFlag | 12;
constexpr TColor clInfoBk = kSystemColorFlag | 24;

constexpr bool IsSystemColor(TColor c) {
    return (c & kSystemColorFlag) != 0;
}

// The plain colour a number stands for; system colours resolve to a light theme.
TColor RgbOf(TColor c);

}  // namespace gfx
