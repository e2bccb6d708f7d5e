#include "platform/gfx/Jpeg.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <csetjmp>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/PictureFiles.h"

namespace gfx {

namespace {
// libjpeg reports fatal errors through error_exit, which by default ends the process; ours
// jumps back into LoadJpeg with the message instead.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool truncated;
};

void OnError(j_common_ptr info) {
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings are not reported, except a premature end of the data: libjpeg would fill the rest
// of the picture with grey, and a cut picture must not pass for a whole one.
void OnEmit(j_common_ptr info, int level) {
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        err->truncated = true;
}

constexpr long kMaxPixels = 64L * 1024 * 1024;

// Data or a file that gives no picture.
txt::Refusal NoPicture(std::string reason) {
    return txt::Refusal{std::move(reason), txt::RefusalKind::FileFault};
}
}  // namespace

txt::Refusable<Bitmap> LoadJpeg(std::span<const std::uint8_t> data) {
    if (data.empty())
        return NoPicture("Empty JPEG data");
    jpeg_decompress_struct info{};
    ErrorManager err{};
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = OnError;
    err.base.emit_message = OnEmit;
    // Everything that must be freed after a jump lives outside this frame's automatic
    // variables that setjmp could leave indeterminate.
    auto bitmap = std::make_unique<Bitmap>();
    auto row = std::make_unique<std::vector<std::uint8_t>>();
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return NoPicture(std::string("Invalid JPEG data: ") + err.message);
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const long pixels = static_cast<long>(info.output_width) * info.output_height;
    if (info.output_components != 3 || pixels <= 0 || pixels > kMaxPixels) {
        jpeg_destroy_decompress(&info);
        return NoPicture("Unsupported JPEG picture size or format");
    }
    bitmap->SetSize(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    row->resize(static_cast<std::size_t>(info.output_width) * 3);
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW rows[1] = {row->data()};
        jpeg_read_scanlines(&info, rows, 1);
        for (int x = 0; x < bitmap->Width(); ++x) {
            const std::uint8_t* p = row->data() + static_cast<std::size_t>(x) * 3;
            bitmap->SetPixel(x, y, Rgb(p[0], p[1], p[2]));
        }
        if (err.truncated)
            break;
    }
    if (err.truncated) {
        jpeg_destroy_decompress(&info);
        return NoPicture("Invalid JPEG data: the picture is cut short");
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return std::move(*bitmap);
}

txt::Refusable<Bitmap> LoadJpegFile(const std::string& path) {
    std::string data;
    if (const std::error_code unread = txt::ReadFileBytes(path, kPictureFiles, data))
        return NoPicture("File not found : " + path + txt::ReasonNote(unread));
    return LoadJpeg(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

}  // namespace gfx
