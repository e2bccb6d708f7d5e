/*
 * Reads the mask tables from a key file, then checks and decodes firmware containers with them.
 * LoadMaskTables reads the file and hands its bytes to MaskTablesFromBytes, which splits them into
 * the byte mask and the little-endian word mask. An ImageCipher built from those tables checks a
 * container's header and payload sum in CheckAndDecode and undoes the byte mask into the output.
 * DecodeFull then undoes the word mask in place over that same output.
 */
#include "flash/files/Crypt.h"

#include <algorithm>
#include <string>

#include "flash/files/ByteSum.h"
#include "platform/text/ReadableFile.h"

namespace flash {

namespace {

// The largest key file read: a key holds MaskTables::kKeyFileBytes.
constexpr std::uintmax_t kLargestKeyFile = txt::kMiB;
constinit const txt::FileKind kKeyFiles{"key file", kLargestKeyFile};

}  // namespace

std::optional<MaskTables> MaskTablesFromBytes(std::span<const std::uint8_t> bytes) {
    // Only exactly 32768 + 4 * 8 = 32800 bytes form a key; a longer or shorter file gives nothing.
    if (bytes.size() != MaskTables::kKeyFileBytes)
        return std::nullopt;
    MaskTables tables;
    std::copy_n(bytes.begin(), MaskTables::kByteMaskSize, tables.ByteMaskTable.begin());
    const std::uint8_t* words = bytes.data() + MaskTables::kByteMaskSize;
    for (std::size_t n = 0; n < MaskTables::kWordMaskSize; ++n) {
        const std::uint8_t* entry = words + 4 * n;
        tables.WordMaskTable[n] = entry[0] | (entry[1] << 8) | (entry[2] << 16) |
                                  (static_cast<std::uint32_t>(entry[3]) << 24);
    }
    return tables;
}

std::optional<MaskTables> LoadMaskTables(const std::filesystem::path& keyFile) {
    std::string bytes;
    // A true result from ReadFileBytes is taken as a failed read, and no tables are made.
    if (txt::ReadFileBytes(keyFile, kKeyFiles, bytes))
        return std::nullopt;
    return MaskTablesFromBytes(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::uint32_t CbinHeader::Field(std::size_t offset) const {
    // The top byte is widened to 32 bits before its shift by 24, since an int could not hold a
    // shifted byte of 0x80 or more.
    return Bytes[offset] | (Bytes[offset + 1] << 8) | (Bytes[offset + 2] << 16) |
           (static_cast<std::uint32_t>(Bytes[offset + 3]) << 24);
}

bool ImageCipher::CheckAndDecode(std::span<const std::uint8_t> input,
                                 std::span<std::uint8_t> output, std::uint32_t length) {
    // The header is cleared first, so after input too short for a header, Header() shows zeros
    // rather than the previous container's header.
    header_ = CbinHeader{};
    if (input.size() < kContainerHeaderBytes)
        return false;
    std::copy_n(input.begin(), kContainerHeaderBytes, header_.Bytes.begin());
    if (header_.Magic() != kContainerMagic || header_.Type() != kContainerType)
        return false;
    // Only a payload of the full image length is taken: a shorter one would leave part of the
    // output as it was, which would then pass for decoded data.
    const std::uint32_t payload = header_.PayloadLength();
    // The subtraction comes only after the earlier header-size test, so this unsigned difference
    // cannot wrap.
    if (payload != length || input.size() - kContainerHeaderBytes < payload ||
        output.size() < payload)
        return false;
    const std::uint8_t* encoded = input.data() + kContainerHeaderBytes;
    // The sum is taken over the encoded bytes, before any mask is removed.
    if (ByteSum(encoded, payload) != header_.PayloadSum())
        return false;
    // The output is written only here, after every check has passed.
    XorBytes(encoded, output.data(), 0, payload);
    return true;
}

bool ImageCipher::DecodeFull(std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                             std::uint32_t length) {
    if (!CheckAndDecode(input, output, length))
        return false;
    // Works in place over length / 2 words: 262144 bytes are 131072 words.
    XorWords(output.data(), output.data(), 0, length / 2);
    return true;
}

void ImageCipher::XorBytes(const std::uint8_t* input, std::uint8_t* output, std::uint32_t start,
                           std::uint32_t count) const {
    // For a 262144-byte payload, the 32768-byte mask repeats eight times.
    for (std::uint32_t i = start; i < start + count; ++i)
        output[i] = input[i] ^ tables_.ByteMaskTable[i % MaskTables::kByteMaskSize];
}

void ImageCipher::XorWords(const std::uint8_t* input, std::uint8_t* output, std::uint32_t start,
                           std::uint32_t count) const {
    for (std::uint32_t i = start; i < start + count; ++i) {
        // The word mask repeats every 8 words, that is every 16 bytes; each word's low byte takes
        // the mask's bits 0 to 7 and its high byte bits 8 to 15.
        const std::uint32_t mask = tables_.WordMaskTable[i % MaskTables::kWordMaskSize];
        output[2 * i] = input[2 * i] ^ static_cast<std::uint8_t>(mask);
        output[2 * i + 1] = input[2 * i + 1] ^ static_cast<std::uint8_t>(mask >> 8);
    }
}

}  // namespace flash
