#pragma once
// The boot loader's block frames, byte by byte; Flash builds them and the simulated boot loader
// (tools/bootsim) takes them apart. A block is kBlockBytes image bytes, sent as kBlockWords words
// high byte first, after the sum of those words (kDataSumBytes, high byte first):
//   fast frame: ";;", unit, word address (three bytes, high first), the sum of the four bytes
//               before it, "::", data sum, data; acknowledged by its first kFastHeaderBytes
//               bytes and two bytes 0x06;
//   slow frame: "::", data sum, data; acknowledged by its first kSlowAckBytes bytes.

#include <cstdint>

namespace flash {

inline constexpr int kBlockBytes = 128;
inline constexpr int kBlockWords = kBlockBytes / 2;
inline constexpr int kDataSumBytes = 2;

inline constexpr int kFastHeaderBytes = 9;
inline constexpr int kFastDataSumAt = kFastHeaderBytes;
inline constexpr int kFastDataAt = kFastDataSumAt + kDataSumBytes;
inline constexpr int kFastFrameBytes = kFastDataAt + kBlockBytes;
inline constexpr std::uint32_t kFastAckBytes = kFastHeaderBytes + 2;

inline constexpr int kSlowDataSumAt = 2;
inline constexpr int kSlowDataAt = kSlowDataSumAt + kDataSumBytes;
inline constexpr int kSlowFrameBytes = kSlowDataAt + kBlockBytes;
inline constexpr std::uint32_t kSlowAckBytes = kSlowDataAt;

}  // namespace flash
