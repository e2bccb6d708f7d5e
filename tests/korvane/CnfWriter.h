#pragma once
// Writes binary description images (".cnf") for the tests: a header record, then one 75-byte
// record per entry with counted texts and 6-byte reals.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct CnfRecord {
    bool inUse = true;
    std::string key = "0";
    std::string address;  // hexadecimal text
    std::string text;
    std::string unit;
    double min = 0.0;
    double max = 0.0;
    double factor = 1.0;
    bool trigger = false;
    bool inverse = false;
    // Length bytes larger than the texts, to show that fields are read at their widths.
    int textLength = -1;
};

// The 6-byte real of `value` (exponent biased by 129, mantissa least significant byte first).
inline std::array<std::uint8_t, 6> ToReal48(double value) {
    std::array<std::uint8_t, 6> real{};
    if (value == 0.0)
        return real;
    int exponent = 0;
    const double mantissa = std::frexp(std::fabs(value), &exponent);  // [0.5, 1)
    // value = 1.f x 2^(exponent - 1); the 39 fraction bits follow the implied 1.
    auto fraction = static_cast<std::uint64_t>(std::ldexp(mantissa * 2.0 - 1.0, 39));
    real[0] = static_cast<std::uint8_t>(exponent - 1 + 129);
    for (int i = 1; i <= 5; ++i) {
        real[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(fraction & 0xFF);
        fraction >>= 8;
    }
    if (value < 0)
        real[5] |= 0x80;
    return real;
}

inline std::string CnfImage(const std::vector<CnfRecord>& records) {
    std::string image(75, '\0');
    image.replace(0, 6, "HEADER");
    for (const CnfRecord& r : records) {
        std::string record(75, '\0');
        const auto counted = [&](std::size_t at, const std::string& text, std::size_t width,
                                 int length) {
            record[at] = static_cast<char>(length >= 0 ? length : static_cast<int>(text.size()));
            record.replace(at + 1, std::min(text.size(), width), text.substr(0, width));
        };
        record[0] = r.inUse ? 1 : 0;
        counted(1, r.key, 6, -1);
        counted(8, r.address, 6, -1);
        counted(15, r.text, 26, r.textLength);
        counted(42, r.unit, 8, -1);
        record.replace(51, 4, "\xEE\xEE\xEE\xEE");
        const auto put = [&](std::size_t at, double value) {
            const auto real = ToReal48(value);
            std::memcpy(record.data() + at, real.data(), real.size());
        };
        put(55, r.min);
        put(61, r.max);
        put(67, r.factor);
        record[73] = r.trigger ? 1 : 0;
        record[74] = r.inverse ? 1 : 0;
        image += record;
    }
    return image;
}
