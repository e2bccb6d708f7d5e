#pragma once
// The information block of a firmware image read from the block's layout alone, for the
// harnesses of Flash's readers: the image information and the load of a firmware file. A block, a
// build text or a version record that lies partly outside the image is no block.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fuzz::image_info {

struct Items {
    std::uint16_t productId = 0;
    std::uint16_t minVersion = 0;
    std::uint16_t maxVersion = 0;
    std::uint32_t checksum = 0;
    std::string buildText;
    int major = 0;
    int minor = 0;
    bool operator==(const Items&) const = default;
};

// The block's items; nothing when the image holds no block.
std::optional<Items> ReadBlock(const std::vector<std::uint8_t>& image);

}  // namespace fuzz::image_info
