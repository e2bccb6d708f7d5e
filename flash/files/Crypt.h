#pragma once
// The encrypted firmware container: a 1024-byte header followed by a 262144-byte image whose
// 16-bit words were combined with an 8-entry word mask and whose bytes were then combined with a
// 32768-byte byte mask (exclusive or, each step its own inverse). ImageCipher checks a container
// and undoes stage 1 (the byte mask: what a drive that flashes encrypted images takes) or both.
//
// The encoding is obfuscation, not protection: whoever holds a container and its key file can
// read the image. The mask tables are key material and live in a key file, never in the code.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace flash {

inline constexpr std::uint32_t kContainerHeaderBytes = 1024;
inline constexpr std::uint32_t kContainerPayloadBytes = 262144;
inline constexpr std::uint32_t kContainerBytes = kContainerHeaderBytes + kContainerPayloadBytes;
inline constexpr std::uint32_t kContainerMagic = 6501;
inline constexpr std::uint8_t kContainerType = 1;

// The two mask tables. Only the low 16 bits of a word mask entry are used.
struct MaskTables {
    static constexpr std::size_t kByteMaskSize = 32768;
    static constexpr std::size_t kWordMaskSize = 8;
    // The key file: the byte mask, then the word mask as 32-bit little-endian entries.
    static constexpr std::size_t kKeyFileBytes = kByteMaskSize + 4 * kWordMaskSize;

    std::array<std::uint8_t, kByteMaskSize> ByteMaskTable{};
    std::array<std::uint32_t, kWordMaskSize> WordMaskTable{};
};

// The tables from the bytes of a key file; nothing when the size is not exactly that of a key.
std::optional<MaskTables> MaskTablesFromBytes(std::span<const std::uint8_t> bytes);
// Reads a key file (a regular file, checked before it is opened, ReadableFile.h); nothing when it
// cannot be read or is not a key file.
std::optional<MaskTables> LoadMaskTables(const std::filesystem::path& keyFile);

// The container header as it was read. Multi-byte fields are little-endian.
struct CbinHeader {
    std::array<std::uint8_t, kContainerHeaderBytes> Bytes{};

    std::uint32_t Magic() const { return Field(0); }
    std::uint8_t Type() const { return Bytes[4]; }
    std::uint32_t PayloadLength() const { return Field(8); }
    std::uint32_t PayloadSum() const { return Field(12); }

  private:
    std::uint32_t Field(std::size_t offset) const;
};

class ImageCipher {
  public:
    explicit ImageCipher(const MaskTables& tables) : tables_(tables) {}

    // Checks the container in `input` (header, then payload) and writes its payload after
    // stage 1 into `output`. False, with the output untouched, for a wrong magic or type, a
    // payload length other than `length`, a container or output too small for it, or a payload
    // whose byte sum differs from the header's.
    bool CheckAndDecode(std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                        std::uint32_t length);
    // As CheckAndDecode, then stage 2 over the first `length` output bytes: the plain image.
    bool DecodeFull(std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                    std::uint32_t length);

    // Stage 1 over `count` bytes from `start`: output[i] = input[i] ^ byte mask [i mod 32768].
    void XorBytes(const std::uint8_t* input, std::uint8_t* output, std::uint32_t start,
                  std::uint32_t count) const;
    // Stage 2 over `count` 16-bit little-endian words from word `start`: word i ^= the low 16 bits
    // of word mask [i mod 8]. Input and output may be the same buffer.
    void XorWords(const std::uint8_t* input, std::uint8_t* output, std::uint32_t start,
                  std::uint32_t count) const;

    // The header of the container checked last, also when it failed.
    const CbinHeader& Header() const { return header_; }

  private:
    MaskTables tables_;
    CbinHeader header_;
};

}  // namespace flash
