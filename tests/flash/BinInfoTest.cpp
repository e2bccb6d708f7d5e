// The information block over images the builder makes: both layouts, every size class, a
// missing marker, places outside the image, the build text rules and the version codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "flash/files/Bininfo.h"
#include "flash/files/ByteSum.h"
#include "tools/fwimage/FirmwareBuilder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Stores 16 bits low byte first, so 0x1234 becomes 34 12. at() throws if the write falls outside
// the image.
void PutWord(Bytes& image, std::size_t at, std::uint32_t value) {
    image.at(at) = static_cast<std::uint8_t>(value);
    image.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
}

// Stores 32 bits as two such words, low word first.
void PutLong(Bytes& image, std::size_t at, std::uint32_t value) {
    PutWord(image, at, value & 0xFFFF);
    PutWord(image, at + 2, value >> 16);
}

bool Attach(flash::BinInfo& info, const Bytes& image) {
    return info.Attach(image.data(), static_cast<std::int32_t>(image.size()));
}

TEST(BinInfo, FindsTheBlockOfEveryLayoutAndSizeClass) {
    struct Case {
        std::int32_t length;
        int layout;
    };
    // In these cases, 131072 and 524288 bytes give layout 0, and 262144 and 300000 give layout 1.
    for (const Case c : {Case{131072, 0}, Case{262144, 1}, Case{524288, 0}, Case{300000, 1}}) {
        SCOPED_TRACE(c.length);
        fwimage::ImageOptions options;
        options.length = c.length;
        options.productId = 3;
        options.minVersionCode = 0x0312;
        options.maxVersionCode = 0x040A;
        options.swMajor = 4;
        options.swMinor = 5;
        const Bytes image = fwimage::BuildImage(options);
        flash::BinInfo info;
        ASSERT_TRUE(Attach(info, image));
        EXPECT_EQ(info.Layout(), c.layout);
        EXPECT_EQ(info.ProductId(), 3);
        // The stored codes are turned into numbers by VersionNumber, so 0x0312 reads as 312 and
        // 0x040A as 410.
        EXPECT_EQ(info.MinVersion(), 312);
        EXPECT_EQ(info.MaxVersion(), 410);
        EXPECT_EQ(info.SwMajor(), 4);
        EXPECT_EQ(info.SwMinor(), 5);
        EXPECT_EQ(info.BuildText(), "V_4.05");
        // The stored sum equals the byte sum over the whole image length.
        EXPECT_EQ(info.Checksum(), flash::ByteSum(image.data(), c.length));
    }
}

// Attach still succeeds with a wrong sum; comparing the sum is the caller's job.
TEST(BinInfo, AWrongSumIsFoundAndLeftToTheCaller) {
    fwimage::ImageOptions options;
    options.checksumMatches = false;
    const Bytes image = fwimage::BuildImage(options);
    flash::BinInfo info;
    ASSERT_TRUE(Attach(info, image));
    EXPECT_NE(info.Checksum(), flash::ByteSum(image.data(), 262144));
}

// A failed Attach leaves nothing behind: Found is false, the build text is empty and the checksum
// is 0.
TEST(BinInfo, BlockCountsAsMissing) {
    struct Case {
        const char* what;
        std::int32_t length;
        std::function<void(Bytes&)> damage;
    };
    // Layout 1 pointers are target addresses whose byte offset in the image is 2 * (A -
    // kTargetBase).
    const std::uint32_t base = flash::BinInfo::kTargetBase;
    const std::size_t block1 = fwimage::kLayout1BlockAt;
    const Case cases[] = {
        {"image one byte too short", 131071, nullptr},
        {"pointer beyond a 200000-byte image", 200000, nullptr},
        {"marker missing", 262144, [](Bytes& b) { b[block1] ^= 0xFF; }},
        {"marker missing, layout 0", 131072, [](Bytes& b) { b[fwimage::kLayout0BlockAt + 1] = 0; }},
        {"all bytes 0xFF", 131072, [](Bytes& b) { std::fill(b.begin(), b.end(), 0xFF); }},
        {"pointer below the image", 262144,
         [&](Bytes& b) { PutLong(b, flash::BinInfo::kLayout1PointerOffset, base - 1); }},
        // 2 * (A - base) would wrap to the block's true place in 32 bits.
        {"pointer that wraps in 32 bits", 262144,
         [&](Bytes& b) {
             // 2 * (0x80000000 + block1 / 2) is 0x100000000 + block1, which in 32 bits would land
             // exactly on block1.
             PutLong(b, flash::BinInfo::kLayout1PointerOffset,
                     base + 0x80000000u + static_cast<std::uint32_t>(block1 / 2));
         }},
        {"block does not fit", 262144,
         [&](Bytes& b) { PutLong(b, flash::BinInfo::kLayout1PointerOffset, base + 131070); }},
        {"build text beyond the image", 262144,
         [&](Bytes& b) { PutLong(b, block1 + 8, base + 131072); }},
        {"version record across the end", 262144,
         [&](Bytes& b) { PutLong(b, block1 + 24, base + 131071); }},
        {"version record beyond, layout 0", 131072,
         [](Bytes& b) { PutWord(b, fwimage::kLayout0BlockAt + 16, 0xFFFF); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fwimage::ImageOptions options;
        options.length = c.length;
        // Only 131072 and 262144 bytes get a block, so the other two lengths fail on size or
        // pointer alone.
        options.withBlock = c.length == 131072 || c.length == 262144;
        Bytes image = fwimage::BuildImage(options);
        if (c.damage)
            c.damage(image);
        flash::BinInfo info;
        EXPECT_FALSE(Attach(info, image));
        EXPECT_FALSE(info.Found());
        EXPECT_EQ(info.BuildText(), "");
        EXPECT_EQ(info.Checksum(), 0u);
    }
}

// The image is all zeros apart from the bytes set here, so its last word is 0. Pointers here are
// word offsets, so 0x20 reaches byte 0x40 and 0x30 reaches byte 0x60.
TEST(BinInfo, ALastWordOfZeroPutsTheBlockAtTheStart) {
    Bytes image(131072, 0);
    PutWord(image, 0, flash::BinInfo::kMarker);
    PutWord(image, 4, 0x20);   // text 2 at byte 0x40
    PutWord(image, 8, 2);      // product id
    PutWord(image, 16, 0x30);  // version record at byte 0x60
    image[0x40] = 'A';
    image[0x41] = 0xAF;
    // Bytes 2 and 3 of the version record hold major 9 and minor 7, which gives 709.
    image[0x62] = 9;
    image[0x63] = 7;
    flash::BinInfo info;
    ASSERT_TRUE(Attach(info, image));
    EXPECT_EQ(info.Layout(), 0);
    EXPECT_EQ(info.ProductId(), 2);
    EXPECT_EQ(info.BuildText(), "A");
    EXPECT_EQ(info.SwMajor() * 100 + info.SwMinor(), 709);
}

TEST(BinInfo, BuildTextRules) {
    struct Case {
        std::string stored;
        std::string text;
    };
    // A space is shown as '_', 0xAF ends the text, at most 16 characters are kept, a leading 0xAF
    // gives an empty text, and an embedded NUL stays in the text.
    const Case cases[] = {
        {"V 4.05\xAF", "V_4.05"},
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP"},
        {"\xAF"
         "ABC",
         ""},
        {std::string("A\0B\xAF", 4), std::string("A\0B", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        fwimage::ImageOptions options;
        options.buildText = c.stored;
        const Bytes image = fwimage::BuildImage(options);
        flash::BinInfo info;
        ASSERT_TRUE(Attach(info, image));
        EXPECT_EQ(info.BuildText(), c.text);
    }
    // A text is never read past the end of the image.
    const Bytes image = fwimage::BuildImage({});
    flash::BinInfo info;
    ASSERT_TRUE(Attach(info, image));
    // CopyText clips at the image end: 3 bytes remain from 262144 - 3, and none remain at the end
    // itself.
    EXPECT_EQ(info.CopyText(262144 - 3, 16).size(), 3u);
    EXPECT_EQ(info.CopyText(262144, 16), "");
}

TEST(BinInfo, VersionCodes) {
    const std::pair<std::uint16_t, std::uint16_t> cases[] = {
        {0x0404, 404}, {0x0A09, 1009}, {0x040A, 410}, {0x0312, 312}, {0x0000, 0}, {0xFFFF, 25665}};
    for (const auto& [code, number] : cases)
        EXPECT_EQ(flash::VersionNumber(code), number) << std::hex << code;
}

}  // namespace
