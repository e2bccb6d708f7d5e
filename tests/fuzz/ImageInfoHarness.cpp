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

namespace {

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

class Reference {
  public:
    explicit Reference(const std::vector<std::uint8_t>& image) : image_(image) {}

    // The block's items; nothing when the image holds no block.
    std::optional<Items> Read() const {
        const std::int64_t length = Size();
        if (length < 131072)
            return std::nullopt;
        const bool wordIndexLayout = length == 131072 || length == 524288;
        std::int64_t block = 0;
        std::int64_t text2 = 0;
        std::int64_t record = 0;
        std::int64_t items = 0;  // where the product id lies
        if (wordIndexLayout) {
            block = 2 * static_cast<std::int64_t>(Word(0x1FFFE));
            if (!Inside(block, 26))
                return std::nullopt;
            text2 = 2 * static_cast<std::int64_t>(Word(block + 4));
            record = 2 * static_cast<std::int64_t>(Word(block + 16));
            items = block + 8;
        } else {
            if (!Inside(0x3FEFC, 4))
                return std::nullopt;
            const auto target = [](std::uint32_t address) {
                return 2 * (static_cast<std::int64_t>(address) - 0x3D8000);
            };
            block = target(Long(0x3FEFC));
            if (!Inside(block, 36))
                return std::nullopt;
            text2 = target(Long(block + 8));
            record = target(Long(block + 24));
            items = block + 16;
        }
        if (Word(block) != 0x07AD || !Inside(text2, 1) || !Inside(record, 4))
            return std::nullopt;
        Items read;
        read.productId = Word(items);
        read.minVersion = Version(Word(items + 2));
        read.maxVersion = Version(Word(items + 4));
        read.checksum = Long(wordIndexLayout ? block + 18 : block + 28);
        for (std::int64_t at = text2; at < text2 + 16 && at < length && image_[at] != 0xAF; ++at)
            read.buildText += image_[at] == ' ' ? '_' : static_cast<char>(image_[at]);
        read.minor = image_[record + 2];
        read.major = image_[record + 3] & 0x3F;
        return read;
    }

  private:
    std::int64_t Size() const { return static_cast<std::int64_t>(image_.size()); }
    bool Inside(std::int64_t at, std::int64_t count) const {
        return at >= 0 && at + count <= Size();
    }
    std::uint16_t Word(std::int64_t at) const {
        return static_cast<std::uint16_t>(image_[at] | image_[at + 1] << 8);
    }
    std::uint32_t Long(std::int64_t at) const {
        return Word(at) | static_cast<std::uint32_t>(Word(at + 2)) << 16;
    }
    static std::uint16_t Version(std::uint16_t code) {
        return static_cast<std::uint16_t>((code >> 8) * 100 + (code >> 4 & 15) * 10 + (code & 15));
    }

    const std::vector<std::uint8_t>& image_;
};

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
    const std::optional<Items> expected = Reference(image).Read();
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
