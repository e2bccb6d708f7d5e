// Bitmap files: the pixel formats and row orders read, and what is refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gfx/BmpFile.h"

namespace {

void Put(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A bitmap file of `width` x `height` (negative: rows top-down) with `bits` per pixel, the
// palette entries (BGR0) and the rows as stored.
std::string Bmp(int width, int height, int bits, const std::vector<std::uint32_t>& palette,
                const std::string& rows) {
    const auto offset = static_cast<std::uint32_t>(14 + 40 + 4 * palette.size());
    std::string bytes = "BM";
    Put(bytes, offset + static_cast<std::uint32_t>(rows.size()), 4);
    Put(bytes, 0, 4);
    Put(bytes, offset, 4);
    Put(bytes, 40, 4);
    Put(bytes, static_cast<std::uint32_t>(width), 4);
    Put(bytes, static_cast<std::uint32_t>(height), 4);
    Put(bytes, 1, 2);
    Put(bytes, static_cast<std::uint32_t>(bits), 2);
    Put(bytes, 0, 4);  // uncompressed
    Put(bytes, static_cast<std::uint32_t>(rows.size()), 4);
    Put(bytes, 2835, 4);
    Put(bytes, 2835, 4);
    Put(bytes, static_cast<std::uint32_t>(palette.size()), 4);
    Put(bytes, 0, 4);
    for (std::uint32_t entry : palette)
        Put(bytes, entry, 4);
    return bytes + rows;
}

TEST(BmpFileTest, ReadsTheUsualFormatsInBothRowOrders) {
    // 24 bits, bottom-up: the first stored row is the bottom one; rows padded to 4 bytes.
    const std::string rows24 = std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8) +
                               std::string("\xFF\x00\x00\xFF\xFF\xFF\x00\x00", 8);
    const auto picture = gfx::DecodeBmp(Bmp(2, 2, 24, {}, rows24));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Pixel(0, 1), gfx::Rgb(255, 0, 0));
    EXPECT_EQ(picture->Pixel(1, 1), gfx::Rgb(0, 255, 0));
    EXPECT_EQ(picture->Pixel(0, 0), gfx::Rgb(0, 0, 255));
    EXPECT_EQ(picture->Pixel(1, 0), gfx::Rgb(255, 255, 255));

    // 4 bits with a palette, top-down: two pixels per byte, high nibble first.
    const auto indexed = gfx::DecodeBmp(
        Bmp(3, -1, 4, {0x000000, 0xFF0000, 0x00FF00}, std::string("\x12\x00\x00\x00", 4)));
    ASSERT_TRUE(indexed);
    EXPECT_EQ(indexed->Pixel(0, 0), gfx::Rgb(255, 0, 0));
    EXPECT_EQ(indexed->Pixel(1, 0), gfx::Rgb(0, 255, 0));
    EXPECT_EQ(indexed->Pixel(2, 0), gfx::Rgb(0, 0, 0));
}

TEST(BmpFileTest, RefusesWhatItCannotReadWhole) {
    const std::string row = std::string("\x00\x00\xFF\x00", 4);
    EXPECT_TRUE(gfx::DecodeBmp(Bmp(1, 1, 24, {}, row)));
    EXPECT_FALSE(gfx::DecodeBmp(Bmp(1, 2, 24, {}, row)));  // rows missing
    EXPECT_FALSE(gfx::DecodeBmp(Bmp(0, 1, 24, {}, row)));  // no width
    EXPECT_FALSE(gfx::DecodeBmp(Bmp(1, 1, 16, {}, row)));  // format not read
    std::string compressed = Bmp(1, 1, 8, {0}, row);
    compressed[14 + 16] = 1;  // run-length coded
    EXPECT_FALSE(gfx::DecodeBmp(compressed));
    EXPECT_FALSE(gfx::DecodeBmp("BM"));
    EXPECT_FALSE(gfx::ReadBmpFile("/nonexistent/Korvane.bmp"));
}

// 32 bits with bit fields: read when the masks are red, green, blue in the standard order; other
// masks would show other colours, so such a file is refused.
TEST(BmpFileTest, BitFieldsAreReadOnlyInTheStandardOrder) {
    const auto file = [](std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
        std::string bytes = Bmp(1, 1, 32, {red, green, blue}, std::string("\x10\x20\x30\x00", 4));
        bytes[14 + 16] = 3;  // bit fields: the three "palette" entries are the masks
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("bitfields_" + std::to_string(::getpid()) + ".bmp"))
                                     .string();
        std::ofstream(path, std::ios::binary) << bytes;
        auto picture = gfx::ReadBmpFile(path);
        std::filesystem::remove(path);
        return picture;
    };
    const auto standard = file(0x00FF0000, 0x0000FF00, 0x000000FF);
    ASSERT_TRUE(standard);
    EXPECT_EQ(standard->Pixel(0, 0), gfx::Rgb(0x30, 0x20, 0x10));
    EXPECT_FALSE(file(0x000000FF, 0x0000FF00, 0x00FF0000));  // blue and red swapped
    EXPECT_FALSE(file(0xFF000000, 0x00FF0000, 0x0000FF00));  // shifted by a byte
}

}  // namespace
