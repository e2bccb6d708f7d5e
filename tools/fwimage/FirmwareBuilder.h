#pragma once
// Builds firmware images as a firmware build lays them out, with or without an information
// block, and encodes 262144-byte images into containers. For tests and the demo.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "flash/files/Crypt.h"

namespace fwimage {

struct ImageOptions {
    // 131072 and 524288 bytes take the word-index layout, lengths from 0x3FF00 on the
    // target-address layout; other lengths can hold no block.
    std::int32_t length = 262144;
    bool withBlock = true;
    std::uint16_t productId = 1;
    std::uint16_t minVersionCode = 0x0400;
    std::uint16_t maxVersionCode = 0x0499;
    std::uint8_t swMajor = 4;  // 0 to 63
    std::uint8_t swMinor = 5;
    // The build text's bytes as stored; a byte 0xAF ends a shorter text.
    std::string buildText = "V 4.05\xAF";
    // False: one byte outside the block is changed after the sum was stored.
    bool checksumMatches = true;
    // Seeds the filler bytes of the image.
    std::uint32_t seed = 1;
};

// Where a block is placed, as byte offsets in the image.
inline constexpr std::int64_t kLayout0BlockAt = 0x1000;
inline constexpr std::int64_t kLayout1BlockAt = 0x3F000;
inline constexpr std::int64_t kBuildTextAt = 0x60;      // from the block start
inline constexpr std::int64_t kVersionRecordAt = 0xA0;  // from the block start

// Builds an image; throws std::invalid_argument for a block that the length cannot hold.
std::vector<std::uint8_t> BuildImage(const ImageOptions& options);

// The container of a 262144-byte image: header (magic, type 1, payload length, payload sum),
// then the image with the word mask and then the byte mask applied. Throws
// std::invalid_argument for another length.
std::vector<std::uint8_t> EncodeContainer(std::span<const std::uint8_t> image,
                                          const flash::MaskTables& tables);

}  // namespace fwimage
