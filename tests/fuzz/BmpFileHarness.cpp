// Bitmap files (".bmp") read by DecodeBmp and by a reader written here from the format: both take
// the same files (uncompressed, 1, 4, 8, 24 or 32 bits per pixel; 32 bits also with bit fields,
// the masks in the standard order red, green, blue), and a picture taken has the file's size and
// every pixel of it: rows bottom-up or top-down by the height's sign, palette colours for 8 bits
// and fewer (an index beyond the palette's colours shows its first), blue, green and red bytes
// above. A file that is no such bitmap, or whose palette or pixels the file does not hold, is
// refused.
//
// The input: the file's bytes.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/gfx/BmpFile.h"
#include "tests/fuzz/FuzzHarness.h"

namespace {

std::uint32_t U32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

unsigned Byte(const std::string& b, std::size_t at) {
    return static_cast<unsigned char>(b[at]);
}

std::optional<gfx::Bitmap> Reference(const std::string& b) {
    // BITMAPFILEHEADER (14 bytes) and at least a BITMAPINFOHEADER (40 bytes).
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M')
        return std::nullopt;
    const std::uint32_t offset = U32(b, 10);
    const std::uint32_t header = U32(b, 14);
    const auto width = static_cast<std::int32_t>(U32(b, 18));
    const auto rawHeight = static_cast<std::int32_t>(U32(b, 22));
    const unsigned bits = Byte(b, 28) | Byte(b, 29) << 8;
    const std::uint32_t compression = U32(b, 30);
    std::uint64_t colours = U32(b, 46);
    const bool topDown = rawHeight < 0;
    const std::int64_t height = topDown ? -static_cast<std::int64_t>(rawHeight) : rawHeight;
    if (header < 40 || width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return std::nullopt;
    if (compression == 3) {
        // Bit fields: the red, green and blue masks behind the 40 bytes of the header.
        if (bits != 32 || b.size() < 66 || U32(b, 54) != 0x00FF0000 || U32(b, 58) != 0x0000FF00 ||
            U32(b, 62) != 0x000000FF)
            return std::nullopt;
    } else if (compression != 0) {
        return std::nullopt;
    }
    const std::uint64_t palette = 14 + static_cast<std::uint64_t>(header);
    if (bits <= 8) {
        if (colours == 0)
            colours = 1u << bits;
        if (colours > (1u << bits) || palette + 4 * colours > b.size())
            return std::nullopt;
    }
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
    if (offset > b.size() || b.size() - offset < stride * static_cast<std::uint64_t>(height))
        return std::nullopt;
    gfx::Bitmap picture(width, static_cast<int>(height));
    for (std::int64_t y = 0; y < height; ++y) {
        const std::uint64_t row =
            offset + stride * static_cast<std::uint64_t>(topDown ? y : height - 1 - y);
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint64_t at = 0;
            if (bits <= 8) {
                const std::uint64_t bit = static_cast<std::uint64_t>(x) * bits;
                std::uint64_t index =
                    (Byte(b, row + bit / 8) >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                if (index >= colours)
                    index = 0;
                at = palette + 4 * index;
            } else {
                at = row + static_cast<std::uint64_t>(x) * (bits / 8);
            }
            picture.SetPixel(x, static_cast<int>(y),
                             gfx::Rgb(Byte(b, at + 2), Byte(b, at + 1), Byte(b, at)));
        }
    }
    return picture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(fuzz::Text(data, size));
    const std::optional<gfx::Bitmap> read = gfx::DecodeBmp(bytes);
    const std::optional<gfx::Bitmap> expected = Reference(bytes);
    FUZZ_CHECK(read.has_value() == expected.has_value(),
               read ? "a file the format refuses was taken" : "a bitmap of the format was refused");
    if (!read)
        return 0;
    FUZZ_CHECK(read->Width() == expected->Width() && read->Height() == expected->Height(),
               "a " + std::to_string(expected->Width()) + " x " +
                   std::to_string(expected->Height()) + " bitmap was read as " +
                   std::to_string(read->Width()) + " x " + std::to_string(read->Height()));
    for (int y = 0; y < read->Height(); ++y)
        for (int x = 0; x < read->Width(); ++x)
            FUZZ_CHECK(read->Pixel(x, y) == expected->Pixel(x, y),
                       "pixel " + std::to_string(x) + ", " + std::to_string(y) + " is " +
                           std::to_string(read->Pixel(x, y)) + ", the file's " +
                           std::to_string(expected->Pixel(x, y)));
    return 0;
}
