#pragma once
// A picture in memory: 32-bit pixels, rows top to bottom. The pixel layout is that of an RGB32
// image (0xffRRGGBB), so a QImage can paint on the buffer in place.

#include <cstdint>
#include <vector>

#include "platform/gfx/Color.h"

namespace gfx {

class Bitmap {
  public:
    Bitmap() = default;
    Bitmap(int width, int height, TColor fill = clWhite);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    // Resizes to `width` x `height`; the kept area keeps its pixels, new area gets `fill`.
    void SetSize(int width, int height, TColor fill = clWhite);

    // Outside the bitmap a read gives clBlack and a write does nothing.
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    std::uint32_t* Data() { return pixels_.data(); }
    const std::uint32_t* Data() const { return pixels_.data(); }
    int BytesPerLine() const { return width_ * 4; }

    bool operator==(const Bitmap&) const = default;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

// The RGB32 pixel value of a colour and back.
std::uint32_t ToPixel(TColor color);
TColor FromPixel(std::uint32_t pixel);

}  // namespace gfx
