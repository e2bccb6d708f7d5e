/*
 * Decodes containers without ImageCipher: LongAt and PutLong read and write little-endian 32-bit
 * values, KeyTables splits a key file into byte and word masks, and Decoded checks a container's
 * header and sum before masking the payload that starts at byte 1024.
 */
#include "tests/fuzz/ContainerReference.h"

namespace fuzz::container {

std::uint32_t LongAt(const Bytes& bytes, std::size_t at) {
    std::uint32_t value = 0;
    // Builds from the highest byte down, so bytes 01 02 03 04 give 0x04030201.
    for (int i = 3; i >= 0; --i)
        value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

void PutLong(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::optional<flash::MaskTables> KeyTables(const Bytes& key) {
    if (key.size() != 32768 + 4 * 8)
        return std::nullopt;
    flash::MaskTables tables;
    for (std::size_t i = 0; i < 32768; ++i)
        tables.ByteMaskTable[i] = key[i];
    for (std::size_t n = 0; n < 8; ++n)
        tables.WordMaskTable[n] = LongAt(key, 32768 + 4 * n);
    return tables;
}

std::optional<Bytes> Decoded(const Bytes& container, std::uint32_t length, bool full,
                             const flash::MaskTables& tables) {
    // Shorter containers have no whole header, so they are refused before any field is read.
    if (container.size() < 1024 || LongAt(container, 0) != 6501 || container[4] != 1)
        return std::nullopt;
    const std::uint32_t payload = LongAt(container, 8);
    // The caller's output holds one image.
    if (payload != length || container.size() - 1024 < payload || payload > 262144)
        return std::nullopt;
    // The sum wraps modulo 2^32, as the stored 32-bit value does.
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < payload; ++i)
        sum += container[1024 + i];
    if (sum != LongAt(container, 12))
        return std::nullopt;
    Bytes image(payload);
    for (std::uint32_t i = 0; i < payload; ++i)
        image[i] = container[1024 + i] ^ tables.ByteMaskTable[i % 32768];
    // An odd payload's last byte gets only the byte mask; each word uses only its mask's low 16
    // bits.
    for (std::uint32_t word = 0; full && word < payload / 2; ++word) {
        const std::uint32_t mask = tables.WordMaskTable[word % 8];
        image[2 * word] ^= static_cast<std::uint8_t>(mask);
        image[2 * word + 1] ^= static_cast<std::uint8_t>(mask >> 8);
    }
    return image;
}

}  // namespace fuzz::container
