/*
 * Decodes a bitmap file's bytes: reads little-endian header fields, refuses layouts it cannot map,
 * checks that palette and padded rows fit in the bytes, then converts each pixel via the palette
 * or its own colour bytes.
 */
#include "platform/gfx/BmpFile.h"

#include <cstdint>
#include <string>

#include "platform/gfx/PictureFiles.h"
#include "platform/text/Paths.h"

namespace gfx {

namespace {

constexpr std::size_t kFileHeader = 14;
constexpr int kMaxSide = 16384;

// Assembles `size` bytes from `at` with the last byte highest; the caller keeps the range inside
// `bytes`.
std::uint32_t Le(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

}  // namespace

std::optional<Bitmap> DecodeBmp(const std::string& bytes) {
    // 54 bytes hold the 14-byte file header and the 40-byte info header whose fields are read
    // below.
    if (bytes.size() < kFileHeader + 40 || bytes[0] != 'B' || bytes[1] != 'M')
        return std::nullopt;
    const std::uint32_t pixelOffset = Le(bytes, 10, 4);
    const std::uint32_t headerSize = Le(bytes, kFileHeader, 4);
    const auto width = static_cast<std::int32_t>(Le(bytes, kFileHeader + 4, 4));
    const auto signedHeight = static_cast<std::int32_t>(Le(bytes, kFileHeader + 8, 4));
    const std::uint32_t bits = Le(bytes, kFileHeader + 14, 2);
    const std::uint32_t compression = Le(bytes, kFileHeader + 16, 4);
    std::uint32_t colours = Le(bytes, kFileHeader + 32, 4);
    const bool topDown = signedHeight < 0;
    // Widened before negating, so a height of INT32_MIN gives a positive value that kMaxSide then
    // refuses.
    const std::int64_t height = topDown ? -static_cast<std::int64_t>(signedHeight) : signedHeight;
    if (headerSize < 40 || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return std::nullopt;
    // Uncompressed, or for 32 bits bit fields in the standard order: the red, green and blue
    // masks behind the header's first 40 bytes. Other masks would show other colours.
    constexpr std::size_t kMasks = kFileHeader + 40;
    const bool standardFields = compression == 3 && bits == 32 && bytes.size() >= kMasks + 12 &&
                                Le(bytes, kMasks, 4) == 0x00FF0000 &&
                                Le(bytes, kMasks + 4, 4) == 0x0000FF00 &&
                                Le(bytes, kMasks + 8, 4) == 0x000000FF;
    if (compression != 0 && !standardFields)
        return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return std::nullopt;
    const std::size_t paletteAt = kFileHeader + headerSize;
    // A count of 0 means the full palette, 2 to the power of bits entries of 4 bytes each.
    if (bits <= 8 && colours == 0)
        colours = 1u << bits;
    if (bits <= 8 && (colours > (1u << bits) || paletteAt + 4ull * colours > bytes.size()))
        return std::nullopt;
    // Rows are padded to 4 bytes: 3 pixels at 24 bits need 72 bits, (72 + 31) / 32 = 3 words, 12
    // bytes.
    const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    if (pixelOffset > bytes.size() ||
        bytes.size() - pixelOffset < stride * static_cast<std::size_t>(height))
        return std::nullopt;

    Bitmap picture(width, static_cast<int>(height));
    for (int y = 0; y < height; ++y) {
        const std::size_t row =
            pixelOffset + stride * static_cast<std::size_t>(topDown ? y : height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const auto ux = static_cast<std::size_t>(x);
            std::uint32_t index = 0;
            TColor colour = 0;
            if (bits <= 8) {
                const std::size_t bit = ux * bits;
                const auto byte = static_cast<unsigned char>(bytes[row + bit / 8]);
                // Pixels pack from the high bits: at 4 bits, x = 1 sits at bit 4, shift 8 - 4 - 4
                // = 0, the low nibble.
                index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                // An index past the stated count falls back to entry 0, which the palette check
                // covers.
                if (index >= colours)
                    index = 0;
                const std::size_t entry = paletteAt + 4 * index;
                colour = Rgb(Le(bytes, entry + 2, 1), Le(bytes, entry + 1, 1), Le(bytes, entry, 1));
            } else {
                const std::size_t at = row + ux * (bits / 8);
                // Palette entries and direct pixels both store blue, green, red; a 32-bit pixel's
                // fourth byte is ignored.
                colour = Rgb(Le(bytes, at + 2, 1), Le(bytes, at + 1, 1), Le(bytes, at, 1));
            }
            picture.SetPixel(x, y, colour);
        }
    }
    return picture;
}

std::optional<Bitmap> ReadBmpFile(std::string_view path) {
    std::string bytes;
    // A true result from ReadFileBytes counts as failure.
    if (txt::ReadFileBytes(txt::FileSystemPath(path), kPictureFiles, bytes))
        return std::nullopt;
    return DecodeBmp(bytes);
}

}  // namespace gfx
