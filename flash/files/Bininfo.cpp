/*
 * Finds the information block in a bound image and reads its items on demand. Attach chooses the
 * layout from the length. Locate then calls that layout's locator, which turns the stored pointer
 * into byte positions in at_, and checks the build text, the version record and the marker. The
 * item reads use those positions through Word and Long, which give 0 for anything outside the
 * image. A failed Attach clears the binding, so the items then read as 0 and empty text.
 */
#include "flash/files/Bininfo.h"

namespace flash {

namespace {

// The bytes of a block from its marker to the end of its reserved value.
constexpr std::int64_t kLayout0BlockBytes = 26;
constexpr std::int64_t kLayout1BlockBytes = 36;

}  // namespace

// Example: 0x0512 gives 5 * 100 + 1 * 10 + 2 = 512, and 0x0A19 gives 10 * 100 + 1 * 10 + 9 = 1019.
std::uint16_t VersionNumber(std::uint16_t code) {
    return static_cast<std::uint16_t>((code >> 8) * 100 + ((code >> 4) & 15) * 10 + (code & 15));
}

bool BinInfo::Attach(const std::uint8_t* image, std::int32_t length) {
    if (image == nullptr || length < kLayout0Length) {
        Unbind();
        return false;
    }
    image_ = image;
    length_ = length;
    // 131072 and 524288 bytes take layout 0; every other length of at least 131072, such as a
    // 262144-byte image, takes layout 1.
    layout_ = (length == kLayout0Length || length == kLayout0LargeLength) ? 0 : 1;
    found_ = Locate();
    if (!found_)
        Unbind();
    return found_;
}

void BinInfo::Unbind() {
    found_ = false;
    image_ = nullptr;
    length_ = 0;
    at_ = Positions{};
}

bool BinInfo::Inside(std::int64_t position, std::int64_t size) const {
    // Positions and sizes are 64-bit, so position + size cannot overflow for positions made by
    // doubling 16- or 32-bit values.
    return position >= 0 && size >= 0 && position + size <= length_;
}

std::uint16_t BinInfo::Word(std::int64_t position) const {
    if (image_ == nullptr || !Inside(position, 2))
        return 0;
    // Little-endian; a word not wholly inside the image reads as 0, which then fails the marker
    // test in Locate.
    return static_cast<std::uint16_t>(image_[position] | (image_[position + 1] << 8));
}

std::uint32_t BinInfo::Long(std::int64_t position) const {
    // Low word first; if only the first word lies inside the image, the high half reads as 0.
    return Word(position) | (static_cast<std::uint32_t>(Word(position + 2)) << 16);
}

bool BinInfo::Locate() {
    // The locators only fill at_ with positions; the tests after them decide whether those
    // positions are usable.
    const bool placed = layout_ == 0 ? LocateLayout0() : LocateLayout1();
    // The build text's first byte and the whole version record must lie inside the image.
    return placed && Inside(at_.texts[1], 1) && Inside(at_.versionRecord, kVersionRecordBytes) &&
           Word(at_.marker) == kMarker;
}

bool BinInfo::LocateLayout0() {
    if (!Inside(kLayout0PointerOffset, 2))
        return false;
    // The stored value is a word index: a stored 0x1000 puts the block at byte 0x2000.
    const std::int64_t block = 2 * static_cast<std::int64_t>(Word(kLayout0PointerOffset));
    if (!Inside(block, kLayout0BlockBytes))
        return false;
    at_.marker = block;
    // Three text pointers follow the marker, each a word index doubled into a byte position; only
    // the second, the build text, is range-checked in Locate.
    for (int n = 0; n < 3; ++n)
        at_.texts[n] = 2 * static_cast<std::int64_t>(Word(block + 2 + 2 * n));
    at_.productId = block + 8;
    at_.minVersion = block + 10;
    at_.maxVersion = block + 12;
    at_.versionRecord = 2 * static_cast<std::int64_t>(Word(block + 16));
    at_.checksum = block + 18;
    return true;
}

bool BinInfo::LocateLayout1() {
    if (!Inside(kLayout1PointerOffset, 4))
        return false;
    // Target word addresses below the image's base give negative positions, which fail the
    // range test like those beyond its end.
    auto byteOffset = [](std::uint32_t address) {
        // Example: address 0x3DA000 gives 2 * 0x2000, that is byte 0x4000.
        return 2 * (static_cast<std::int64_t>(address) - kTargetBase);
    };
    const std::int64_t block = byteOffset(Long(kLayout1PointerOffset));
    if (!Inside(block, kLayout1BlockBytes))
        return false;
    at_.marker = block;
    for (int n = 0; n < 3; ++n)
        at_.texts[n] = byteOffset(Long(block + 4 + 4 * n));
    at_.productId = block + 16;
    at_.minVersion = block + 18;
    at_.maxVersion = block + 20;
    at_.versionRecord = byteOffset(Long(block + 24));
    at_.checksum = block + 28;
    return true;
}

std::string BinInfo::CopyText(std::int64_t position, int count) const {
    std::string text;
    for (int n = 0; n < count && image_ != nullptr && Inside(position + n, 1); ++n) {
        const std::uint8_t byte = image_[position + n];
        // The loop also stops after count bytes or at the image's end, whichever comes first.
        if (byte == 0xAF)
            break;
        text += byte == ' ' ? '_' : static_cast<char>(byte);
    }
    return text;
}

std::string BinInfo::BuildText() const {
    return CopyText(at_.texts[1], kBuildTextBytes);
}

std::uint16_t BinInfo::ProductId() const {
    return Word(at_.productId);
}

std::uint16_t BinInfo::MinVersion() const {
    return VersionNumber(Word(at_.minVersion));
}

std::uint16_t BinInfo::MaxVersion() const {
    return VersionNumber(Word(at_.maxVersion));
}

std::uint32_t BinInfo::Checksum() const {
    return Long(at_.checksum);
}

int BinInfo::SwMajor() const {
    // The second word of the version record holds both numbers: bits 8 to 13 give the major, the
    // low byte the minor, so 0x0A05 reads as 10 and 5.
    return (Word(at_.versionRecord + 2) >> 8) & 0x3F;
}

int BinInfo::SwMinor() const {
    return Word(at_.versionRecord + 2) & 0xFF;
}

}  // namespace flash
