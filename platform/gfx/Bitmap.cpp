/*
 * Converts colours to and from 0xffRRGGBB pixel words and keeps a row-major pixel vector, pixel
 * (x, y) at y * width + x, in step with the size.
 */
#include "platform/gfx/Bitmap.h"

#include <algorithm>
#include <stdexcept>

namespace gfx {

namespace {
// Limits a bitmap to a size whose buffer stays well within memory and int arithmetic.
constexpr long kMaxPixels = 64L * 1024 * 1024;

void CheckSize(int width, int height) {
    if (width < 0 || height < 0 || static_cast<long>(width) * height > kMaxPixels)
        throw std::invalid_argument("Invalid bitmap size");
}
}  // namespace

// A non-system colour keeps its low 24 bits; each listed system colour gets a fixed RGB value and
// any other gets black.
TColor RgbOf(TColor c) {
    if (!IsSystemColor(c))
        return c & 0xffffff;
    switch (c) {
        case clWindow:
            return clWhite;
        case clBtnFace:
            return Rgb(240, 240, 240);
        case clBtnShadow:
        case clGrayText:
            return Rgb(160, 160, 160);
        case clHighlight:
            return Rgb(0, 120, 215);
        case clHighlightText:
            return clWhite;
        case clAppWorkSpace:
            return Rgb(171, 171, 171);
        case clInfoBk:
            return Rgb(255, 255, 225);
        default:
            return clBlack;
    }
}

std::uint32_t ToPixel(TColor color) {
    const TColor c = RgbOf(color);
    // Alpha is forced opaque, whatever the top byte held.
    return 0xff000000u | (RedOf(c) << 16) | (GreenOf(c) << 8) | BlueOf(c);
}

TColor FromPixel(std::uint32_t pixel) {
    return Rgb((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff);
}

Bitmap::Bitmap(int width, int height, TColor fill) {
    SetSize(width, height, fill);
}

void Bitmap::SetSize(int width, int height, TColor fill) {
    // Checking and allocating before any member changes means a throw leaves the bitmap as it was.
    CheckSize(width, height);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, ToPixel(fill));
    const int keepW = std::min(width, width_);
    const int keepH = std::min(height, height_);
    // Copies the overlap with each vector's own stride: from 4 x 3 to 2 x 5, keepW is 2, keepH 3,
    // and row y moves 2 pixels from offset 4y to 2y.
    for (int y = 0; y < keepH; ++y)
        std::copy_n(pixels_.begin() + static_cast<std::size_t>(y) * width_, keepW,
                    pixels.begin() + static_cast<std::size_t>(y) * width);
    pixels_.swap(pixels);
    width_ = width;
    height_ = height;
}

TColor Bitmap::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return clBlack;
    return FromPixel(pixels_[static_cast<std::size_t>(y) * width_ + x]);
}

void Bitmap::SetPixel(int x, int y, TColor color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = ToPixel(color);
}

}  // namespace gfx
