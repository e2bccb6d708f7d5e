// The container: the encoder against an encoding computed here from the definition, the
// decoder's two stages, the refusals, and the key file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "flash/files/ByteSum.h"
#include "flash/files/Crypt.h"
#include "tools/fwimage/FirmwareBuilder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Fills both tables from a Mersenne Twister seeded with `seed`, so one seed always yields the same
// tables; each draw is cut to its entry's width, so byte entries keep only the low 8 bits.
flash::MaskTables RandomTables(unsigned seed) {
    std::mt19937 random(seed);
    flash::MaskTables tables;
    for (auto& entry : tables.ByteMaskTable)
        entry = static_cast<std::uint8_t>(random());
    for (auto& entry : tables.WordMaskTable)
        entry = static_cast<std::uint32_t>(random());
    return tables;
}

// The payload as the firmware build encodes it: words with the word mask, then bytes with the
// byte mask.
Bytes EncodedByDefinition(const Bytes& image, const flash::MaskTables& tables) {
    // Byte i lies in word i/2, so word mask entries cycle every 8 words (16 bytes). For example, i
    // = 17 is the odd byte of word 8: it takes bits 8–15 of entry 0 and byte mask entry 17.
    Bytes payload(image.size());
    for (std::size_t i = 0; i < image.size(); ++i) {
        const std::uint32_t word = tables.WordMaskTable[(i / 2) % 8];
        const auto wordByte = static_cast<std::uint8_t>(i % 2 == 0 ? word : word >> 8);
        payload[i] = image[i] ^ wordByte ^ tables.ByteMaskTable[i % 32768];
    }
    return payload;
}

// Each test gets fresh tables from seed 7, the default image and its container encoded with those
// tables.
class ContainerTest : public ::testing::Test {
  protected:
    flash::MaskTables tables = RandomTables(7);
    Bytes image = fwimage::BuildImage({});
    Bytes container = fwimage::EncodeContainer(image, tables);
};

TEST_F(ContainerTest, EncoderFollowsTheDefinitionAndDecodesBack) {
    // 1024 header bytes followed by 262144 payload bytes.
    ASSERT_EQ(container.size(), 263168u);
    const Bytes payload(container.begin() + 1024, container.end());
    EXPECT_EQ(payload, EncodedByDefinition(image, tables));
    flash::ImageCipher cipher(tables);
    Bytes plain(262144);
    ASSERT_TRUE(cipher.DecodeFull(container, plain, 262144));
    EXPECT_EQ(plain, image);
    EXPECT_EQ(cipher.Header().Magic(), 6501u);
    EXPECT_EQ(cipher.Header().Type(), 1);
    EXPECT_EQ(cipher.Header().PayloadLength(), 262144u);
    // The header's sum covers the encoded payload bytes, not the decoded image.
    EXPECT_EQ(cipher.Header().PayloadSum(), flash::ByteSum(payload.data(), 262144));

    // Stage 1 alone leaves the word mask on: word 0, 8, 16 ... carry entry 0.
    Bytes stage1(262144);
    // CheckAndDecode undoes only the byte mask. Word 131064 is the last multiple of 8 among the
    // 131072 words, and word 3 checks an entry other than 0.
    ASSERT_TRUE(cipher.CheckAndDecode(container, stage1, 262144));
    for (std::size_t word : {0u, 8u, 16u, 131064u, 3u}) {
        const std::uint32_t mask = tables.WordMaskTable[word % 8];
        EXPECT_EQ(stage1[2 * word], image[2 * word] ^ static_cast<std::uint8_t>(mask)) << word;
        EXPECT_EQ(stage1[2 * word + 1], image[2 * word + 1] ^ static_cast<std::uint8_t>(mask >> 8));
    }
    // Stage 1 applied twice gives back its input.
    Bytes twice(262144);
    // XOR with the same byte mask is its own inverse, so two passes over stage1 restore it, even
    // when the second pass runs in place.
    cipher.XorBytes(stage1.data(), twice.data(), 0, 262144);
    cipher.XorBytes(twice.data(), twice.data(), 0, 262144);
    EXPECT_EQ(twice, stage1);
}

// Encoding an all-zero image leaves only the masks in the payload. Word entry 0 covers bytes with
// i % 16 of 0 and 1, giving 0x34 and 0x12. At i = 32768 the byte mask is added as well, so that
// byte is 0x34 ^ 0xFF = 0xCB.
TEST_F(ContainerTest, ByteMaskEntriesRepeatEvery32768Bytes) {
    flash::MaskTables single;
    single.ByteMaskTable[0] = 0xFF;
    single.WordMaskTable[0] = 0xABCD1234;  // only the low 16 bits count
    const Bytes zero(262144, 0);
    const Bytes encoded = fwimage::EncodeContainer(zero, single);
    for (std::size_t i = 0; i < 262144; ++i) {
        std::uint8_t expected = i % 16 == 0 ? 0x34 : i % 16 == 1 ? 0x12 : 0;
        if (i % 32768 == 0)
            expected ^= 0xFF;
        ASSERT_EQ(encoded[1024 + i], expected) << i;
    }
}

TEST_F(ContainerTest, RefusesADamagedContainerAndWritesNothing) {
    struct Case {
        const char* what;
        std::size_t at;
        std::uint8_t value;
    };
    // The low byte of the header's payload sum; adding 1 to it breaks the sum check.
    const std::uint8_t sumLow = container[12];
    const Case cases[] = {
        {"magic", 0, 0x66},
        {"type 2", 4, 2},
        {"payload length one less", 8, 0xFF},  // 0x3FFFF
        {"payload length twice", 10, 0x08},    // 0x80000
        {"payload sum", 12, static_cast<std::uint8_t>(sumLow + 1)},
        {"one payload byte", 1024 + 5000, static_cast<std::uint8_t>(container[1024 + 5000] + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes damaged = container;
        damaged[c.at] = c.value;
        // The length is little-endian at bytes 8–11 (262144 = 00 00 04 00). Setting bytes 8–10 to
        // FF FF 03 gives 0x3FFFF; the "twice" case sets only byte 10 to 08, giving 0x80000.
        if (c.at == 8) {
            damaged[9] = 0xFF;
            damaged[10] = 0x03;
        }
        flash::ImageCipher cipher(tables);
        // The 0x5A fill shows that neither refused call wrote any output byte.
        Bytes output(262144, 0x5A);
        EXPECT_FALSE(cipher.CheckAndDecode(damaged, output, 262144));
        EXPECT_FALSE(cipher.DecodeFull(damaged, output, 262144));
        EXPECT_EQ(std::count(output.begin(), output.end(), 0x5A), 262144);
        // Even a refused container leaves its header readable, holding the damaged byte.
        if (c.at < 1024) {
            EXPECT_EQ(cipher.Header().Bytes[c.at], c.value);
        }
    }
    // A container cut short, and an output too small, are refused too.
    flash::ImageCipher cipher(tables);
    Bytes output(262144);
    // One byte short of 263168.
    EXPECT_FALSE(cipher.DecodeFull(std::span(container).first(263167), output, 262144));
    Bytes small(1000);
    EXPECT_FALSE(cipher.DecodeFull(container, small, 262144));
}

TEST(KeyFile, ReadsTheShippedKeyAndRefusesOtherSizes) {
    const auto shipped = flash::LoadMaskTables(FLASH_KEY_FILE);
    ASSERT_TRUE(shipped.has_value());
    // Not all zero: the shipped key masks something.
    EXPECT_NE(std::count(shipped->ByteMaskTable.begin(), shipped->ByteMaskTable.end(), 0), 32768);

    // A key is 32800 bytes: 32768 byte mask entries, then 8 word entries of 4 little-endian bytes
    // each. Bytes 32768–32769 form entry 0 = 0x1234, and byte 32799 is the top byte of entry 7.
    Bytes key(32800);
    key[0] = 9;
    key[32768] = 0x34;
    key[32769] = 0x12;
    key[32799] = 0xAB;
    const auto tables = flash::MaskTablesFromBytes(key);
    ASSERT_TRUE(tables.has_value());
    EXPECT_EQ(tables->ByteMaskTable[0], 9);
    EXPECT_EQ(tables->WordMaskTable[0], 0x1234u);
    EXPECT_EQ(tables->WordMaskTable[7], 0xAB000000u);
    // Both 32799 and 32801 bytes are refused.
    EXPECT_FALSE(flash::MaskTablesFromBytes(std::span(key).first(32799)).has_value());
    key.push_back(0);
    EXPECT_FALSE(flash::MaskTablesFromBytes(key).has_value());

    // A 32801-byte key file on disk is refused like the same bytes in memory, and so is a missing
    // file.
    const auto file = std::filesystem::temp_directory_path() / "flash_key_too_long.key";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(key.data()), static_cast<std::streamsize>(key.size()));
    EXPECT_FALSE(flash::LoadMaskTables(file).has_value());
    std::filesystem::remove(file);
    EXPECT_FALSE(flash::LoadMaskTables("/nonexistent/flash.key").has_value());
}

}  // namespace
