/*
 * Reads the information block of a firmware image using only the layout. First it picks the layout
 * from the length and follows the pointer to the block. Then it checks the block's first word and
 * the bounds, and reads the items. Words and longs are little-endian. Every offset is checked with
 * Inside before it is read, so a pointer that lands outside the image yields no block instead of
 * an out-of-range read.
 */
#include "tests/fuzz/ImageInfoReference.h"

namespace fuzz::image_info {

namespace {

class Reference {
  public:
    explicit Reference(const std::vector<std::uint8_t>& image) : image_(image) {}

    // The block's items; nothing when the image holds no block.
    std::optional<Items> Read() const {
        const std::int64_t length = Size();
        // An image shorter than 131072 bytes holds no block.
        if (length < 131072)
            return std::nullopt;
        const bool wordIndexLayout = length == 131072 || length == 524288;
        std::int64_t block = 0;
        std::int64_t text2 = 0;
        std::int64_t record = 0;
        std::int64_t items = 0;  // where the product id lies
        if (wordIndexLayout) {
            // The stored word counts 16-bit words, so it is doubled into a byte offset. For
            // example, 0x0100 gives block 0x200.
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
                // For example, the address 0x3D8010 gives byte 0x20. Addresses below 0x3D8000 give
                // negative offsets, which Inside refuses.
                return 2 * (static_cast<std::int64_t>(address) - 0x3D8000);
            };
            block = target(Long(0x3FEFC));
            if (!Inside(block, 36))
                return std::nullopt;
            text2 = target(Long(block + 8));
            record = target(Long(block + 24));
            items = block + 16;
        }
        // One byte is enough for the build text because the loop below stops at the image's end
        // itself.
        if (Word(block) != 0x07AD || !Inside(text2, 1) || !Inside(record, 4))
            return std::nullopt;
        Items read;
        read.productId = Word(items);
        read.minVersion = Version(Word(items + 2));
        read.maxVersion = Version(Word(items + 4));
        read.checksum = Long(wordIndexLayout ? block + 18 : block + 28);
        // At most 16 bytes are read, stopping early at a 0xAF byte or at the image's end. Each
        // space is read as '_'.
        for (std::int64_t at = text2; at < text2 + 16 && at < length && image_[at] != 0xAF; ++at)
            read.buildText += image_[at] == ' ' ? '_' : static_cast<char>(image_[at]);
        read.minor = image_[record + 2];
        // Only the low six bits are kept: 0xC5 gives 5.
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
        // Each nibble of the low byte becomes a decimal digit, and the high byte is multiplied by
        // 100. For example, 0x0312 gives 312.
        return static_cast<std::uint16_t>((code >> 8) * 100 + (code >> 4 & 15) * 10 + (code & 15));
    }

    // This holds a reference, so the image must outlive the Reference. ReadBlock uses it only
    // within the call.
    const std::vector<std::uint8_t>& image_;
};

}  // namespace

std::optional<Items> ReadBlock(const std::vector<std::uint8_t>& image) {
    return Reference(image).Read();
}

}  // namespace fuzz::image_info
