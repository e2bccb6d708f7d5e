#pragma once
// The loaded firmware and what is known of it: what a file load leaves behind for the flashing.

#include <cstdint>
#include <optional>
#include <vector>

#include "flash/files/Crypt.h"

namespace flash {

inline constexpr std::int32_t kImageBufferBytes = 524288;
inline constexpr std::int32_t kDspImageBytes = 262144;
inline constexpr std::int32_t kSmallImageBytes = 131072;
inline constexpr std::int32_t kPlcFileMaxBytes = 65536;

struct FirmwareImage {
    // The loaded file; filled with 0xFF before each read, so bytes beyond the file read as 0xFF.
    std::vector<std::uint8_t> ImageBuffer = std::vector<std::uint8_t>(kImageBufferBytes, 0xFF);
    // The output of the container decoder when the image is flashed.
    std::vector<std::uint8_t> DecodeBuffer = std::vector<std::uint8_t>(kImageBufferBytes, 0);
    // The image's length in bytes: the bytes read, or for a container those less its header.
    std::int32_t ImageLength = 0;
    // The image is 262144 bytes long (a plain 256 KB image or a container).
    bool DspImage = false;
    // ImageBuffer holds a container as it was read.
    bool EncryptedImage = false;
    // The container in ImageBuffer has been decoded to stage 1 for sending.
    bool ImageDecoded = false;
    // From the information block of the loaded image; 0 when it has none.
    std::int32_t ImageProductId = 0;
    std::int32_t ImageMinVersion = 0;
    std::int32_t ImageMaxVersion = 0;
    std::int32_t ImageSoftwareVersion = 0;
    // The decoder with the mask tables of the last container load, and its header.
    std::optional<ImageCipher> Cipher;
};

}  // namespace flash
