/*
 * Hands out the three JPEG pictures built into the program by number and decodes them to bitmaps.
 * The program's icon is not stored; it is drawn pixel by pixel as rings and a bar on a navy
 * square.
 */
#include "pultrix/shell/Pictures.h"

#include "platform/gfx/Jpeg.h"
#include "pultrix/shell/StoredPictureBytes.h"

namespace pultrix {

// Numbers outside 1 to 3 give an empty span, which DecodeStoredPicture passes to LoadJpeg as empty
// data.
std::span<const unsigned char> StoredPictureData(int number) {
    switch (number) {
        case 1:
            return {kLogo1Jpeg, sizeof kLogo1Jpeg};
        case 2:
            return {kLogo2Jpeg, sizeof kLogo2Jpeg};
        case 3:
            return {kLogo3Jpeg, sizeof kLogo3Jpeg};
        default:
            return {};
    }
}

gfx::Bitmap ProgramIconPicture() {
    gfx::Bitmap icon(kProgramIconSize, kProgramIconSize, gfx::clNavy);
    // Distances are measured from the centre in half pixels, so the rings are symmetric.
    for (int y = 0; y < kProgramIconSize; ++y) {
        for (int x = 0; x < kProgramIconSize; ++x) {
            // With size 32, x = 0 gives dx = -31, x = 15 gives -1, x = 16 gives 1 and x = 31 gives
            // 31. The centre lies between pixels 15 and 16, and every dx and dy is odd.
            const int dx = 2 * x + 1 - kProgramIconSize;
            const int dy = 2 * y + 1 - kProgramIconSize;
            const int d2 = dx * dx + dy * dy;
            // In pixels, the ring spans radii 9 to 13 and the disc has radius 4. Since dy is odd,
            // dy * dy <= 4 keeps only the two middle rows (dy = ±1), which form a bar from the
            // centre to radius 8 on the right.
            const bool stator = d2 >= 18 * 18 && d2 <= 26 * 26;
            const bool rotor = d2 <= 8 * 8;
            const bool shaft = dy * dy <= 4 && dx > 0 && d2 <= 16 * 16;
            if (stator || rotor || shaft)
                icon.SetPixel(x, y, gfx::clWhite);
        }
    }
    return icon;
}

txt::Refusable<gfx::Bitmap> DecodeStoredPicture(int number) {
    const auto data = StoredPictureData(number);
    return gfx::LoadJpeg(std::span<const std::uint8_t>(data.data(), data.size()));
}

}  // namespace pultrix
