// JPEG pictures decoded by LoadJpeg, against a reading written here from the format: the
// picture's size is the one its frame header (SOF) gives; each pixel is the colour its decoded
// samples give by the JFIF conversion from luminance and chrominance (a grey picture's
// luminance in all three channels, an RGB picture's samples as they stand), within one step of
// rounding; a picture whose data end before its last row (a cut file), whose colour space has no
// such conversion (CMYK) or whose markers after the last scan are damaged is refused, never shown
// in part. The samples themselves come from
// libjpeg asked for the picture's own colour space: the reading checks what the program makes of
// them, not the library's entropy decoding.
//
// The input: the file's bytes.

// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Jpeg.h"
#include "tests/fuzz/FuzzHarness.h"

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // three bytes a pixel, rows top to bottom
};

// The size the first frame header gives: SOF0 to SOF15 but DHT (C4), JPG (C8) and DAC (CC);
// nothing when no segment before the first scan is one.
std::optional<std::pair<int, int>> FrameSize(const std::uint8_t* data, std::size_t size) {
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return std::nullopt;
    std::size_t at = 2;
    while (at + 4 <= size) {
        // Bytes between segments are no marker: skipped, as a decoder skips them.
        if (data[at] != 0xFF) {
            ++at;
            continue;
        }
        const std::uint8_t marker = data[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const std::size_t length = static_cast<std::size_t>(data[at + 2]) << 8 | data[at + 3];
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
            marker != 0xCC) {
            if (at + 9 > size)
                return std::nullopt;
            return std::pair<int, int>{data[at + 7] << 8 | data[at + 8],
                                       data[at + 5] << 8 | data[at + 6]};
        }
        if (marker == 0xDA || length < 2)
            return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

struct Errors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool cut;
};

void Fail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<Errors*>(info->err)->jump, 1);
}

void Warn(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<Errors*>(info->err)->cut = true;
}

std::uint8_t Clamped(double value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// The samples in the picture's own colour space, converted to RGB here.
std::optional<Picture> Reference(const std::uint8_t* data, std::size_t size) {
    jpeg_decompress_struct info{};
    Errors errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = Fail;
    errors.base.emit_message = Warn;
    auto picture = std::make_unique<Picture>();
    auto row = std::make_unique<std::vector<std::uint8_t>>();
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return std::nullopt;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    const J_COLOR_SPACE space = info.jpeg_color_space;
    if (space != JCS_GRAYSCALE && space != JCS_YCbCr && space != JCS_RGB) {
        jpeg_destroy_decompress(&info);
        return std::nullopt;
    }
    info.out_color_space = space;
    jpeg_start_decompress(&info);
    const long pixels = static_cast<long>(info.output_width) * info.output_height;
    if (pixels <= 0 || pixels > 64L * 1024 * 1024) {
        jpeg_destroy_decompress(&info);
        return std::nullopt;
    }
    picture->width = static_cast<int>(info.output_width);
    picture->height = static_cast<int>(info.output_height);
    picture->rgb.resize(static_cast<std::size_t>(pixels) * 3);
    row->resize(static_cast<std::size_t>(info.output_width) *
                static_cast<std::size_t>(info.output_components));
    while (info.output_scanline < info.output_height && !errors.cut) {
        const std::size_t y = info.output_scanline;
        JSAMPROW rows[1] = {row->data()};
        jpeg_read_scanlines(&info, rows, 1);
        for (std::size_t x = 0; x < info.output_width; ++x) {
            std::uint8_t* out = picture->rgb.data() + (y * info.output_width + x) * 3;
            if (space == JCS_GRAYSCALE) {
                out[0] = out[1] = out[2] = (*row)[x];
            } else if (space == JCS_RGB) {
                std::copy_n(row->data() + 3 * x, 3, out);
            } else {
                const double luma = (*row)[3 * x];
                const double cb = (*row)[3 * x + 1] - 128.0;
                const double cr = (*row)[3 * x + 2] - 128.0;
                out[0] = Clamped(luma + 1.402 * cr);
                out[1] = Clamped(luma - 0.344136 * cb - 0.714136 * cr);
                out[2] = Clamped(luma + 1.772 * cb);
            }
        }
    }
    const bool cut = errors.cut;
    // What follows the last scan must be markers up to the end of the image (a missing end
    // marker alone cuts no pixel).
    if (!cut)
        jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (cut)
        return std::nullopt;
    return *picture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A frame of more than a million pixels takes long to decode and checks nothing new.
    const auto frame = FrameSize(data, size);
    if (frame && static_cast<long>(frame->first) * frame->second > 1024 * 1024)
        return 0;
    const txt::Refusable<gfx::Bitmap> read = gfx::LoadJpeg({data, size});
    const std::optional<Picture> expected = Reference(data, size);
    FUZZ_CHECK(read.Taken() == expected.has_value(),
               read ? "a picture the format refuses was taken"
                    : "a picture was refused: " + read.Why().reason);
    if (!read)
        return 0;
    FUZZ_CHECK(read->Width() == expected->width && read->Height() == expected->height &&
                   (!frame || (read->Width() == frame->first && read->Height() == frame->second)),
               "a picture of " + std::to_string(read->Width()) + " x " +
                   std::to_string(read->Height()) + " pixels, not its frame's size");
    for (int y = 0; y < read->Height(); ++y) {
        for (int x = 0; x < read->Width(); ++x) {
            const gfx::TColor pixel = read->Pixel(x, y);
            const std::uint8_t* want =
                expected->rgb.data() +
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(expected->width) +
                 static_cast<std::size_t>(x)) *
                    3;
            const int got[] = {static_cast<int>(pixel & 0xFF), static_cast<int>(pixel >> 8 & 0xFF),
                               static_cast<int>(pixel >> 16 & 0xFF)};
            for (int c = 0; c < 3; ++c)
                FUZZ_CHECK(std::abs(got[c] - want[c]) <= 1,
                           "pixel " + std::to_string(x) + ", " + std::to_string(y) + " channel " +
                               std::to_string(c) + " is " + std::to_string(got[c]) +
                               ", its samples give " + std::to_string(want[c]));
        }
    }
    return 0;
}
