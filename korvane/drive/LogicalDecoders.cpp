// The decoders of drive codes that the logical variables use: data-set addresses, rated-current
// codes of the config word, frequency and direction words.
#include "korvane/drive/DriveStatus.h"
#include "korvane/drive/LogicalVariableAccess.h"
#include "korvane/drive/SystemSettings.h"

namespace korvane {

namespace {

using namespace status;

}  // namespace

// Maps the config code to a rated current in amperes by the session's model number. A 2081 indexes
// the series by the low 4 bits and a 2082 by the low 5, while a 2083 takes a few fixed codes. Any
// other model or code leaves -1, so the method returns kRatedCurrentCodeUnknown and leaves
// `amperes` untouched. Example: code 0x25 on a 2082 gives index 5, so 17 A.
DriveStatus LogicalVariableAccess::DecodeRatedCurrent(int configCode, int* amperes) const {
    static constexpr int kSeries[] = {2,  4,  8,  10,  13,  17,  23,  31,  43, 46,
                                      57, 71, 86, 110, 130, 150, 200, 227, 275};
    int result = -1;
    switch (settings_.Session.ModelNumber) {
        case 2081:
            // Index 15 is refused, so a 2081 uses only the first 15 entries of the series.
            if ((configCode & 0x0F) < 15)
                result = kSeries[configCode & 0x0F];
            break;
        case 2082:
            // The 5-bit index can reach 31, but only 0 to 18 lie in the 19-entry series.
            if ((configCode & 0x1F) < 19)
                result = kSeries[configCode & 0x1F];
            break;
        case 2083:
            switch (configCode & 0x0F) {
                case 3:
                    result = 10;
                    break;
                case 6:
                    result = 20;
                    break;
                case 7:
                    result = 30;
                    break;
                case 8:
                    result = 40;
                    break;
                case 10:
                    result = 60;
                    break;
                case 12:
                    result = 80;
                    break;
                case 14:
                    result = 120;
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    if (result < 0)
        return kRatedCurrentCodeUnknown;
    *amperes = result;
    return kOk;
}

// Data sets 1, 2 and 3 lie at fixed offsets above `base`, and the sum wraps to 16 bits. Any other
// data set, 0 included, gives `base` itself. Example: base 0xB640 in data set 2 gives 0xB720.
std::uint16_t LogicalVariableAccess::DataSetAddress(std::uint16_t base, int dataSet) {
    switch (dataSet) {
        case 1:
            return static_cast<std::uint16_t>(base + 0x150);
        case 2:
            return static_cast<std::uint16_t>(base + 0xE0);
        case 3:
            return static_cast<std::uint16_t>(base + 0x70);
        default:
            return base;
    }
}

// The session's frequency scale picks the right shift. An unlisted scale is refused with
// kFrequencyCode before the value is looked at.
DriveStatus LogicalVariableAccess::DecodeFrequency(std::uint32_t value, float* frequency) const {
    int shift = 0;
    switch (settings_.Session.FrequencyScale) {
        case 2:
        case 3:
            shift = 9;
            break;
        case 4:
        case 6:
            shift = 8;
            break;
        case 8:
        case 12:
            shift = 7;
            break;
        default:
            return kFrequencyCode;
    }
    // The low byte is the direction, coded as the direction word's.
    int direction = 0;
    if (DecodeDirection(static_cast<int>(value & 0xFF), &direction) != kOk)
        return kFrequencyCode;
    // Example: scale 4 shifts by 8, so raw 0x0C3000FF gives 0x0C3000 / 3120 = 256.0, and the low
    // byte 0xFF makes it +256.0.
    const float magnitude = static_cast<float>(value >> shift) / 3120.0f;
    *frequency = direction == 0 ? 0.0f : static_cast<float>(direction) * magnitude;
    return kOk;
}

// Only the low byte counts: 0 is standing, 1 is -1 and 0xFF is +1. Any other byte leaves
// `direction` untouched and gives kDirectionCode.
DriveStatus LogicalVariableAccess::DecodeDirection(int word, int* direction) {
    switch (word & 0xFF) {
        case 0:
            *direction = 0;
            return kOk;
        case 1:
            *direction = -1;
            return kOk;
        case 0xFF:
            *direction = 1;
            return kOk;
        default:
            return kDirectionCode;
    }
}

}  // namespace korvane
