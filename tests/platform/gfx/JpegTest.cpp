/*
 * Builds a small JPEG in memory with libjpeg and checks that LoadJpeg decodes it into a bitmap of
 * the same size, with the left half near red and the right half near blue. It also checks that
 * garbage bytes, a stream cut in half, empty input and a missing file each give a failed result
 * with a non-empty reason.
 */
#include <gtest/gtest.h>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <vector>

#include "platform/gfx/Jpeg.h"

namespace {

// A small JPEG made here: left half red, right half blue.
std::vector<std::uint8_t> MakeJpeg(int width, int height) {
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest lets libjpeg allocate the output itself and fill buffer and size, which is why
    // the bytes are copied out and buffer is released with free afterwards.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    // One row is built and then written for every scanline, so all rows are identical; for width
    // 70, x 0 to 34 is red and 35 to 69 is blue.
    for (int x = 0; x < width; ++x) {
        const bool left = x < width / 2;
        row[x * 3] = left ? 255 : 0;
        row[x * 3 + 1] = 0;
        row[x * 3 + 2] = left ? 0 : 255;
    }
    // next_scanline grows by one with each jpeg_write_scanlines call, so the loop stops after
    // image_height rows.
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    free(buffer);
    return out;
}

// JPEG is lossy, so colours are compared with a tolerance of under 40 per channel; d subtracts the
// smaller value from the larger so the unsigned difference cannot wrap.
bool Near(gfx::TColor a, gfx::TColor b) {
    auto d = [](unsigned x, unsigned y) { return x > y ? x - y : y - x; };
    return d(gfx::RedOf(a), gfx::RedOf(b)) < 40 && d(gfx::GreenOf(a), gfx::GreenOf(b)) < 40 &&
           d(gfx::BlueOf(a), gfx::BlueOf(b)) < 40;
}

TEST(Jpeg, DecodesAPictureIntoABitmap) {
    const auto data = MakeJpeg(70, 25);
    const auto bitmap = gfx::LoadJpeg(data);
    ASSERT_TRUE(bitmap) << bitmap.Why().reason;
    EXPECT_EQ(bitmap->Width(), 70);
    EXPECT_EQ(bitmap->Height(), 25);
    // The columns 5 and 64 lie well inside each half, away from the colour edge at x 35, where
    // compression blurs the colours.
    EXPECT_TRUE(Near(bitmap->Pixel(5, 12), gfx::clRed));
    EXPECT_TRUE(Near(bitmap->Pixel(64, 12), gfx::clBlue));
}

TEST(Jpeg, BadDataGivesAClearErrorInsteadOfAPicture) {
    const auto good = MakeJpeg(64, 64);
    const std::vector<std::uint8_t> garbage = {'n', 'o', 't', ' ', 'j', 'p', 'e', 'g'};
    const std::vector<std::uint8_t> cut(good.begin(), good.begin() + good.size() / 2);
    for (const auto& data : {garbage, cut, std::vector<std::uint8_t>{}}) {
        const auto bitmap = gfx::LoadJpeg(data);
        ASSERT_FALSE(bitmap);
        EXPECT_FALSE(bitmap.Why().reason.empty());
    }
    const auto missing = gfx::LoadJpegFile("/nonexistent/picture.jpg");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.Why().reason.find("File not found"), std::string::npos);
}

}  // namespace
