/*
 * Builds the texts the connect handshake makes from drive register words: the version text, the
 * device file path, the rated-current text, and the generic type text and rated power of a size
 * code. Each public function works only on its arguments. The helpers in the unnamed namespace pad
 * numbers to two digits, pick the size group and parse a plain decimal whole number.
 */
#include "pultrix/comm/HandshakeTexts.h"

#include <cmath>

namespace comm {

namespace {

// Pads to at least two digits: 7 gives "07", while 123 stays "123".
std::string TwoDigits(unsigned number) {
    std::string text = std::to_string(number);
    return number < 10 ? "0" + text : text;
}

// Bits 5-7 of the size code.
unsigned SizeGroup(std::uint16_t sizeCode) {
    // The result is always 0 to 7; for size code 0x0045 it is (0x45 >> 5) & 7 = 2.
    return (sizeCode >> 5) & 0x7;
}

// Accepts only 1 to 9 decimal digits, which keeps the value below 10^9. An empty text, a sign, a
// space or any other character gives nothing.
std::optional<std::int64_t> WholeNumber(std::string_view text) {
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::string VersionText(std::string_view deviceName, std::uint16_t w1, std::uint16_t w2) {
    static constexpr char kRelease[] = {'V', 'P', 'B', 'A'};
    // Worked example: W1 = 0x040A gives major 4 and minor 10. Its bits 14-15 are 0, so the release
    // letter is 'V' and the text is V4.10.
    const unsigned major = (w1 >> 8) & 0x3F;
    const unsigned minor = w1 & 0xFF;
    const unsigned sub1 = (w2 >> 8) & 0x3F;
    const unsigned sub2 = w2 & 0xFF;
    if (deviceName == "SLQ") {
        // This form drops the release letter and the major number and keeps only the minor.
        std::string text = "V" + TwoDigits(minor);
        if (w2 != 0)
            text += "-" + TwoDigits(sub1) + TwoDigits(sub2);
        return text;
    }
    std::string text =
        std::string(1, kRelease[(w1 >> 14) & 0x3]) + std::to_string(major) + "." + TwoDigits(minor);
    if (w2 != 0)
        text += "-" + TwoDigits(sub1) + "." + TwoDigits(sub2);
    return text;
}

std::string DeviceFilePath(std::string_view programDirectory, std::string_view deviceName,
                           std::string_view versionText) {
    std::string path(programDirectory);
    path += '\\';
    path += deviceName;
    path += versionText;
    path += ".csv";
    return path;
}

std::string RatedCurrentText(std::uint16_t tenths) {
    // Integer division drops the tenths: 455 gives 45, which is then left-padded with zeros to
    // "0045".
    std::string text = std::to_string(tenths / 10);
    if (text.size() < 4)
        text.insert(0, 4 - text.size(), '0');
    return text;
}

std::string GenericTypeText(std::uint16_t sizeCode, std::string_view ratedCurrent) {
    static constexpr const char* kVoltageGroup2[] = {"23", "48", "52", "69"};
    static constexpr const char* kVoltageOther[] = {"23", "40", "50", "69"};
    static constexpr const char* kGroups[] = {"-G0", "-G1", "-G2"};
    const unsigned group = SizeGroup(sizeCode);
    const unsigned voltage = sizeCode & 0x3;
    // The low two bits index the four-entry voltage tables, so the index cannot leave them. Group
    // 2 takes its own table.
    std::string text = group == 2 ? kVoltageGroup2[voltage] : kVoltageOther[voltage];
    text += "-";
    text += ratedCurrent;
    // Groups 3 to 7 add no group text.
    if (group <= 2)
        text += kGroups[group];
    return text;
}

std::optional<std::int64_t> GenericRatedPower(std::uint16_t sizeCode,
                                              std::string_view ratedCurrent) {
    static constexpr int kVoltage[] = {230, 400, 500, 690};
    const auto current = WholeNumber(ratedCurrent);
    if (!current)
        return std::nullopt;
    // For voltage bits 1 (400 V) and current "45": 1.732 x 400 x 45 x 0.9 x 0.97 is about 27217.4,
    // which truncates to 27217.
    const double power =
        std::sqrt(3.0) * kVoltage[sizeCode & 0x3] * static_cast<double>(*current) * 0.9 * 0.97;
    return static_cast<std::int64_t>(power);
}

}  // namespace comm
