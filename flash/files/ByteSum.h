#pragma once
// The 32-bit byte sum that firmware images and containers carry: the bytes taken as unsigned
// values and added modulo 2^32.

#include <cstdint>

namespace flash {

// The sum of bytes 0 to length - 1; 0 for a length of 0 or less.
inline std::uint32_t ByteSum(const std::uint8_t* bytes, std::int64_t length) {
    std::uint32_t sum = 0;
    for (std::int64_t i = 0; i < length; ++i)
        sum += bytes[i];
    return sum;
}

}  // namespace flash
