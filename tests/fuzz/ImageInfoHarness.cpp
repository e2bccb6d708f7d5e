// The information block of a firmware image, read by BinInfo and by a reader written here from
// the block's layout alone: both find the same block or none, and read the same items from it.
// A block, a build text or a version record that lies partly outside the image is no block.
//
// The input: one byte choosing the image length (131072, 262144, 524288, another length from
// 131072 on, or the input's own length), four bytes for the block pointer, then bytes that fill
// the image from the block on and, repeated, everywhere else.

#include <algorithm>
#include <string>
#include <vector>

#include "flash/files/Bininfo.h"
#include "tests/fuzz/FuzzHarness.h"
#include "tests/fuzz/ImageInfoReference.h"

namespace {

using fuzz::image_info::Items;

std::size_t ImageLength(std::uint8_t choice, fuzz::Input& input, std::size_t inputSize) {
    switch (choice % 5) {
        case 0:
            return 131072;
        case 1:
            return 262144;
        case 2:
            return 524288;
        case 3:
            return 131072 + input.Word() * 8u;
        default:
            return inputSize;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const std::size_t length = ImageLength(input.Byte(), input, size);
    const std::uint32_t high = input.Word();
    const std::uint32_t pointer = high << 16 | input.Word();
    const std::string_view fill = input.Rest();

    std::vector<std::uint8_t> image(length, 0xFF);
    for (std::size_t i = 0; !fill.empty() && i < length; ++i)
        image[i] = static_cast<std::uint8_t>(fill[i % fill.size()]);
    // The fill once more from where the pointer points, then the pointer where the layout of
    // the length looks for it.
    const bool wordIndexLayout = length == 131072 || length == 524288;
    const std::int64_t block = wordIndexLayout
                                   ? 2 * static_cast<std::int64_t>(pointer & 0xFFFF)
                                   : 2 * (static_cast<std::int64_t>(pointer) - 0x3D8000);
    for (std::size_t i = 0; i < fill.size(); ++i) {
        const std::int64_t at = block + static_cast<std::int64_t>(i);
        if (at >= 0 && at < static_cast<std::int64_t>(length))
            image[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(fill[i]);
    }
    const std::size_t pointerAt = wordIndexLayout ? 0x1FFFE : 0x3FEFC;
    const std::size_t pointerBytes = wordIndexLayout ? 2 : 4;
    for (std::size_t i = 0; i < pointerBytes && pointerAt + i < length; ++i)
        image[pointerAt + i] = static_cast<std::uint8_t>(pointer >> (8 * i));

    flash::BinInfo info;
    const bool found = info.Attach(image.data(), static_cast<std::int32_t>(length));
    const std::optional<Items> expected = fuzz::image_info::ReadBlock(image);
    FUZZ_CHECK(found == expected.has_value(),
               found ? "a block the layout does not give was found" : "the block was not found");
    if (!found)
        return 0;
    Items read;
    read.productId = info.ProductId();
    read.minVersion = info.MinVersion();
    read.maxVersion = info.MaxVersion();
    read.checksum = info.Checksum();
    read.buildText = info.BuildText();
    read.major = info.SwMajor();
    read.minor = info.SwMinor();
    FUZZ_CHECK(read == *expected, "the block's items differ from what the layout gives");
    return 0;
}
