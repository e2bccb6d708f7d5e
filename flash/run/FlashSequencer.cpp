/*
 * Helpers of the flashing run: the baud-rate ladder, the decoding of version words into numbers
 * and texts, the unlock guard value and the port-mode and progress texts. The only state they
 * change is the caller's attempt counter.
 */
#include "flash/run/FlashSequencer.h"

#include <cstdio>

namespace flash {

// Attempts 1 and 2 give 115200. After attempt 7 (9600), the next call reaches the default, resets
// the attempt to 0 and gives 115200, so the call after that gives 115200 again as attempt 1.
std::int32_t NextLadderBaud(std::int32_t& attempt) {
    ++attempt;
    switch (attempt) {
        case 1:
        case 2:
            return 115200;
        case 3:
            return 57600;
        case 4:
        case 5:
            return 38400;
        case 6:
            return 19200;
        case 7:
            return 9600;
        default:
            attempt = 0;
            return 115200;
    }
}

std::int32_t DriveVersionOf(std::uint16_t word) {
    // The two top bits are dropped: word 0x4404 gives 4 * 100 + 4 = 404.
    return (word >> 8 & 0x3F) * 100 + (word & 0xFF);
}

std::string VersionTextOf(std::uint16_t version, std::uint16_t option) {
    static const char kRelease[] = "VPba";
    char text[64];
    // For a 16-bit word, version >> 14 is 0 to 3, so it always picks one of the four letters and
    // never the terminator.
    std::snprintf(text, sizeof text, "Software: %c%d.%02d", kRelease[version >> 14],
                  version >> 8 & 0x3F, version & 0xFF);
    std::string result = text;
    if ((option >> 8) > 0) {
        std::snprintf(text, sizeof text, "  OPT %d.%02d", option >> 8, option & 0xFF);
        result += text;
    }
    return result;
}

std::uint16_t UnlockValue(std::int32_t driveVersion) {
    // 403 is the highest version that gets the first value; 404 and above get the second.
    return driveVersion <= 403 ? 0x5A3C : 0xC35A;
}

std::string ModeTextOf(std::int32_t baud) {
    return std::to_string(baud) + ",N,8,2";
}

std::string FastProgressText(std::int32_t offset, const std::string& modeText,
                             std::int32_t timeouts) {
    std::string text = std::to_string(offset) + "        @" + modeText;
    if (timeouts != 0)
        text += ",  TO=" + std::to_string(timeouts);
    return text;
}

}  // namespace flash
