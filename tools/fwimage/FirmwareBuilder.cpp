/*
 * Builds a test firmware image in one pass: pseudo-random filler over the whole length, then an
 * information block with its text and version references, then a checksum. That checksum makes the
 * byte sum of the whole image equal the stored value. The layout is chosen from the image length
 * alone. The checksum must come after every other write, since it covers the whole image.
 * EncodeContainer wraps a finished 262144-byte image in a container header and masks it.
 */
#include "tools/fwimage/FirmwareBuilder.h"

#include <algorithm>

#include "flash/files/Bininfo.h"
#include "flash/files/ByteSum.h"

namespace fwimage {

namespace {

// Little-endian: the low byte goes first, so 0x1234 is stored as 34 12; at() throws past the end.
void PutWord(std::vector<std::uint8_t>& image, std::int64_t at, std::uint32_t value) {
    image.at(static_cast<std::size_t>(at)) = static_cast<std::uint8_t>(value);
    image.at(static_cast<std::size_t>(at + 1)) = static_cast<std::uint8_t>(value >> 8);
}

// Low word first, so 0x12345678 is stored as 78 56 34 12.
void PutLong(std::vector<std::uint8_t>& image, std::int64_t at, std::uint32_t value) {
    PutWord(image, at, value & 0xFFFF);
    PutWord(image, at + 2, value >> 16);
}

void PutText(std::vector<std::uint8_t>& image, std::int64_t at, const std::string& text) {
    std::copy(text.begin(), text.end(), image.begin() + at);
}

// Filler that differs from byte to byte, so that sums and decoded bytes mean something.
void Fill(std::vector<std::uint8_t>& image, std::uint32_t seed) {
    // A linear congruential sequence whose top byte becomes each image byte; the same seed always
    // gives the same image.
    std::uint32_t state = seed * 2654435761u + 1;
    for (auto& byte : image) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
}

// Writes the block's items at `block`; the references are the layout's own.
void PutBlock(std::vector<std::uint8_t>& image, const ImageOptions& options, int layout,
              std::int64_t block) {
    // Layout 0 refers to a byte offset by its word index, layout 1 by a target address; the block
    // at 0x1000, for example, is referred to as 0x800 in layout 0.
    auto reference = [layout](std::int64_t position) {
        return static_cast<std::uint32_t>(layout == 0 ? position / 2
                                                      : flash::BinInfo::kTargetBase + position / 2);
    };
    const std::int64_t texts[3] = {block + 0x40, block + kBuildTextAt, block + 0x80};
    PutText(image, texts[0], std::string("TEXT ONE\xAF"));
    PutText(image, texts[1], options.buildText);
    PutText(image, texts[2], std::string("TEXT THREE\xAF"));
    const std::int64_t record = block + kVersionRecordAt;
    // Bytes 0 and 1 and the top bits of byte 3 are not part of the version.
    image.at(record) = 0x11;
    image.at(record + 1) = 0x22;
    image.at(record + 2) = options.swMinor;
    image.at(record + 3) = static_cast<std::uint8_t>(0xC0 | (options.swMajor & 0x3F));

    PutWord(image, block, flash::BinInfo::kMarker);
    // Layout 0 stores 16-bit references and fields at +2 to +16, layout 1 32-bit ones at +4 to
    // +24; the bytes in between keep their filler.
    if (layout == 0) {
        PutWord(image, flash::BinInfo::kLayout0PointerOffset, reference(block));
        for (int n = 0; n < 3; ++n)
            PutWord(image, block + 2 + 2 * n, reference(texts[n]));
        PutWord(image, block + 8, options.productId);
        PutWord(image, block + 10, options.minVersionCode);
        PutWord(image, block + 12, options.maxVersionCode);
        PutWord(image, block + 16, reference(record));
    } else {
        PutLong(image, flash::BinInfo::kLayout1PointerOffset, reference(block));
        for (int n = 0; n < 3; ++n)
            PutLong(image, block + 4 + 4 * n, reference(texts[n]));
        PutWord(image, block + 16, options.productId);
        PutWord(image, block + 18, options.minVersionCode);
        PutWord(image, block + 20, options.maxVersionCode);
        PutLong(image, block + 24, reference(record));
    }
}

// Stores the byte sum of the whole image, its own bytes included. The reserved value after it
// takes up the difference: with C = S + 1020 (S the sum without both fields) the reserved bytes
// add up to 1020 minus the byte sum of C, which is never negative.
void PutChecksum(std::vector<std::uint8_t>& image, std::int64_t checksumAt) {
    // Both fields are zeroed first so the sum S does not depend on the filler or an earlier value
    // there.
    PutLong(image, checksumAt, 0);
    PutLong(image, checksumAt + 4, 0);
    const std::uint32_t checksum =
        flash::ByteSum(image.data(), static_cast<std::int64_t>(image.size())) + 1020;
    PutLong(image, checksumAt, checksum);
    // Four bytes hold at most 1020, so rest fills them greedily: a C whose bytes add to 300 leaves
    // 720, stored as 255, 255, 210, 0.
    int rest = 1020 - static_cast<int>(flash::ByteSum(image.data() + checksumAt, 4));
    for (std::int64_t n = 0; n < 4; ++n) {
        const int part = std::min(rest, 255);
        image.at(checksumAt + 4 + n) = static_cast<std::uint8_t>(part);
        rest -= part;
    }
}

}  // namespace

std::vector<std::uint8_t> BuildImage(const ImageOptions& options) {
    if (options.length <= 0)
        throw std::invalid_argument("image length must be positive");
    std::vector<std::uint8_t> image(static_cast<std::size_t>(options.length));
    Fill(image, options.seed);
    if (!options.withBlock)
        return image;

    // Only the two layout-0 lengths take the word-index layout; any other length needs room for
    // layout 1's 4-byte pointer.
    const bool wordIndex = options.length == flash::BinInfo::kLayout0Length ||
                           options.length == flash::BinInfo::kLayout0LargeLength;
    if (!wordIndex && options.length < flash::BinInfo::kLayout1PointerOffset + 4)
        throw std::invalid_argument("an image of this length holds no information block");
    const int layout = wordIndex ? 0 : 1;
    const std::int64_t block = wordIndex ? kLayout0BlockAt : kLayout1BlockAt;
    PutBlock(image, options, layout, block);
    // The checksum field follows the block's last reference, at +18 in layout 0 and +28 in layout
    // 1.
    PutChecksum(image, block + (layout == 0 ? 18 : 28));
    if (!options.checksumMatches)
        image[0] ^= 0x01;
    return image;
}

std::vector<std::uint8_t> EncodeContainer(std::span<const std::uint8_t> image,
                                          const flash::MaskTables& tables) {
    if (image.size() != flash::kContainerPayloadBytes)
        throw std::invalid_argument("a container holds an image of 262144 bytes");
    std::vector<std::uint8_t> container(flash::kContainerBytes, 0);
    std::uint8_t* payload = container.data() + flash::kContainerHeaderBytes;
    std::copy(image.begin(), image.end(), payload);
    // The word mask is applied before the byte mask, in place over the payload.
    const flash::ImageCipher cipher(tables);
    cipher.XorWords(payload, payload, 0, flash::kContainerPayloadBytes / 2);
    cipher.XorBytes(payload, payload, 0, flash::kContainerPayloadBytes);
    PutLong(container, 0, flash::kContainerMagic);
    container[4] = flash::kContainerType;
    PutLong(container, 8, flash::kContainerPayloadBytes);
    // The header's sum covers the masked payload, since it is taken after both masks.
    PutLong(container, 12, flash::ByteSum(payload, flash::kContainerPayloadBytes));
    return container;
}

}  // namespace fwimage
