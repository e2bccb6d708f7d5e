/*
 * Writes each byte as its high nibble's digit and then its low nibble's digit, so 0x3A gives "3A".
 */
#include "pultrix/comm/FrameMonitor.h"

namespace comm {

std::string HexBytes(const std::uint8_t* bytes, std::size_t count) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(2 * count);
    for (std::size_t i = 0; i < count; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0xF];
    }
    return text;
}

}  // namespace comm
