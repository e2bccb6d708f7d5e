#include "pultrix/shell/Pictures.h"

#include "platform/gfx/Jpeg.h"
#include "pultrix/shell/StoredPictureBytes.h"

namespace pultrix {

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

std::optional<gfx::Bitmap> DecodeStoredPicture(int number, std::string* error) {
    const auto data = StoredPictureData(number);
    return gfx::LoadJpeg(std::span<const std::uint8_t>(data.data(), data.size()), error);
}

}  // namespace pultrix
