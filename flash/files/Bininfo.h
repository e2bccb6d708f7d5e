#pragma once
// The information block that a firmware build places in its image: product id, the range of
// drive software versions the image may replace, the image's own software version, a build text
// and the byte sum of the whole image. BinInfo finds the block in an image held in memory and
// reads its items; it never writes.
//
// Two layouts exist, chosen by the image length: 131072 and 524288 bytes hold a 16-bit word index
// of the block in the last word of the first 131072 bytes; other lengths (the 262144-byte images)
// hold a 32-bit target word address at byte 0x3FEFC, the image's first word being at target
// address 0x3D8000. Every place the block names is checked to lie inside the image before it is
// read, in 64-bit arithmetic, so no pointer value can wrap into range.

#include <cstdint>
#include <string>

namespace flash {

// The version number of a version code: high byte hundreds, then one decimal digit per nibble of
// the low byte (0x0404 is 404, 0x040A is 410).
std::uint16_t VersionNumber(std::uint16_t code);

class BinInfo {
  public:
    static constexpr std::int32_t kLayout0Length = 131072;
    static constexpr std::int32_t kLayout0LargeLength = 524288;
    static constexpr std::uint16_t kMarker = 0x07AD;
    static constexpr std::int64_t kLayout0PointerOffset = 0x1FFFE;
    static constexpr std::int64_t kLayout1PointerOffset = 0x3FEFC;
    static constexpr std::int64_t kTargetBase = 0x3D8000;
    static constexpr int kBuildTextBytes = 16;
    static constexpr int kVersionRecordBytes = 4;

    // Binds the image and looks for the block; true when it was found. An image shorter than
    // 131072 bytes is not read, and any failure leaves the object unbound.
    bool Attach(const std::uint8_t* image, std::int32_t length);
    bool Found() const { return found_; }
    int Layout() const { return layout_; }

    // The item operations read the bound image at every call; use them after Attach returned
    // true, while the image stays where it was bound. Unbound, they give 0 and "".
    std::string BuildText() const;
    std::uint16_t ProductId() const;
    std::uint16_t MinVersion() const;
    std::uint16_t MaxVersion() const;
    std::uint32_t Checksum() const;
    int SwMajor() const;
    int SwMinor() const;

    // The text at a byte position, at most `count` bytes: a byte 0xAF ends it, a blank becomes
    // "_", every other byte is taken as it is; never read past the end of the image.
    std::string CopyText(std::int64_t position, int count) const;

  private:
    // Byte positions in the image of what the block names.
    struct Positions {
        std::int64_t marker = 0;
        std::int64_t texts[3] = {};
        std::int64_t productId = 0;
        std::int64_t minVersion = 0;
        std::int64_t maxVersion = 0;
        std::int64_t versionRecord = 0;
        std::int64_t checksum = 0;
    };

    bool Locate();
    bool LocateLayout0();
    bool LocateLayout1();
    bool Inside(std::int64_t position, std::int64_t size) const;
    std::uint16_t Word(std::int64_t position) const;
    std::uint32_t Long(std::int64_t position) const;
    void Unbind();

    bool found_ = false;
    const std::uint8_t* image_ = nullptr;
    std::int32_t length_ = 0;
    int layout_ = 0;
    Positions at_;
};

}  // namespace flash
