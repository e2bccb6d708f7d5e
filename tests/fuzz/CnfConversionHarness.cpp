// A binary description image (".cnf") converted into a 207x configuration file, as the
// configuration editor's command converts one (TCfgInfo::ReadCnfImage taking every entry,
// ConvertCnfEntries, the values written with os::WriteProfileStrings), against a reading of the
// image written here from its layout and of the written file from the profile format
// (ProfileReference):
// - the image is read when it holds its 75-byte header record; each further whole record is an
//   entry: flags 0x10000 (in use, byte 0), 0x20000 (byte 73), 0x40000 (byte 74); the counted texts
//   of the key (at 1, up to 6 characters), the address (at 8, up to 6), the text (at 15, up to 26)
//   and the unit (at 42, up to 8), converted from code page 850; the address read as "%hx" reads
//   it; the 6-byte reals of the lower limit, the upper limit and the factor (at 55, 61, 67);
// - a real is (2^39 + its 39 mantissa bits) x 2^(exponent - 168), negative when the top bit of its
//   last byte is set, 0 with the exponent byte 0; as a float it keeps the top 23 mantissa bits and
//   is 0 below the float range (exponent byte 1 or 2);
// - the type is 'b' for float limits 0 and 255, else 'g' for a float factor of 1, else 'f'; a key
//   "0" becomes the address in four upper-case hexadecimal digits, any other key adds flag
//   0x200000;
// - a limit in raw units is limit / factor, or with flag 0x40000 factor / limit (a limit of 0
//   stays 0), truncated toward zero, the whole part of the limit for a whole-number type ('g')
//   (within a relative 2^-36 of the exact quotient, which the decimals the reals were made from
//   may tip over a whole number; 2^-21 where a real lies below 10^-17, or a 'g' limit below 1
//   divides the factor, and the quotient is worked out in floats), held as a float;
// - an entry is written, in the order of the records, as "text;0x%04hx;unit;%i;%i;%f;0x%08lx;%c"
//   (';', CR, LF and NUL of the texts written as blanks) under its key, in [Variable] for a key
//   that begins with '0', else in [Parameter]; it is left out, named, when a raw limit is no whole
//   number inside the int range, when its key would not read back as itself (a CR, LF or '=', a
//   blank or tab at either end, a ';' or '[' first), or when an entry written before it has its
//   key in its section in any letter case.
//
// The input is the image.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "korvane/drive/CnfConversion.h"
#include "korvane/drive/SystemSettings.h"
#include "tests/fuzz/FuzzHarness.h"
#include "tests/fuzz/ProfileReference.h"

namespace {

constexpr std::size_t kRecord = 75;
// How far from the exact quotient a raw limit's may lie: the decimals the reals were made from
// (within one unit of their 39th mantissa bit), or the floats (24 bits).
constexpr long double kExact = 0x1p-36L;
constexpr long double kFloats = 0x1p-21L;

// Code page 850's characters 0x80 to 0xFF as the ANSI characters the program writes, a row of
// sixteen for each high digit (box-drawing characters and others without an ANSI twin are 0x85;
// degree sign and masculine ordinal are exchanged).
constexpr const char* kCp850Rows[8] = {
    "c7fce9e2e4e0e5e7eaebe8efeeecc4c5", "c9e6c6f4f6f2fbf9ffd6dcf8a3d8d783",
    "e1edf3faf1d1aab0bfaeacbdbca1abbb", "858585a685c1c2c0a985858585a2a585",
    "858585858585e3c385858585858585a4", "8585cacbc885cdcecf85858585a6cc85",
    "d3dfd4d2f5d5b5fededadbd98585af92", "adb185beb6a7f7b8baa8b7b9b3b28585",
};

char FromCp850(char c) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x80)
        return c;
    const char* row = kCp850Rows[(code - 0x80) / 16];
    const int at = (code % 16) * 2;
    return static_cast<char>(std::stoi(std::string(row + at, 2), nullptr, 16));
}

std::string Counted(const std::uint8_t* record, std::size_t at, std::size_t width) {
    std::string text(reinterpret_cast<const char*>(record) + at + 1,
                     std::min<std::size_t>(record[at], width));
    for (char& c : text)
        c = FromCp850(c);
    return text;
}

int HexDigit(char c) {
    const char* digits = "0123456789abcdef";
    const char* at = std::strchr(digits, std::tolower(static_cast<unsigned char>(c)));
    return c != '\0' && at ? static_cast<int>(at - digits) : -1;
}

// The address text as "%hx" reads it: blanks skipped, a sign, a "0x", the hexadecimal digits there
// are (none give 0), up to a NUL; negative taken from 2^16.
std::uint16_t HexAddress(std::string text) {
    text = text.c_str();
    std::size_t i = 0;
    while (i < text.size() && std::strchr(" \t\n\v\f\r", text[i]))
        ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    if (text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0)
        i += 2;
    unsigned value = 0;
    for (; i < text.size() && HexDigit(text[i]) >= 0; ++i)
        value = value * 16 + static_cast<unsigned>(HexDigit(text[i]));
    return static_cast<std::uint16_t>(negative ? 0u - value : value);
}

struct Real {
    long double exact = 0;  // 0 below the float range
    float single = 0;
};

Real RealAt(const std::uint8_t* bytes) {
    Real real;
    if (bytes[0] <= 2)
        return real;
    const bool negative = (bytes[5] & 0x80) != 0;
    std::uint64_t mantissa = std::uint64_t{1} << 39;
    for (int i = 1; i <= 5; ++i)
        mantissa |= std::uint64_t{static_cast<std::uint8_t>(i == 5 ? bytes[i] & 0x7F : bytes[i])}
                    << (8 * (i - 1));
    real.exact = std::ldexp(static_cast<long double>(mantissa), bytes[0] - 168);
    const std::uint32_t bits = (negative ? 0x80000000u : 0u) |
                               static_cast<std::uint32_t>(bytes[0] - 2) << 23 |
                               static_cast<std::uint32_t>(bytes[5] & 0x7F) << 16 |
                               static_cast<std::uint32_t>(bytes[4]) << 8 | bytes[3];
    std::memcpy(&real.single, &bits, sizeof bits);
    if (negative)
        real.exact = -real.exact;
    return real;
}

// The int a raw limit is written as: the float it is held in, truncated; nothing beyond the int
// range.
std::optional<long long> Written(long double raw) {
    const auto held = static_cast<double>(static_cast<float>(raw));
    const double whole = std::trunc(held);
    if (!(whole >= -2147483648.0 && whole <= 2147483647.0))
        return std::nullopt;
    return static_cast<long long>(whole);
}

// The ints a limit may be written as: from that of the lowest quotient to that of the highest
// (each nothing where it is not writable).
struct Limit {
    std::optional<long long> low, high;
};

struct Quotients {
    long double low, high;
};

std::optional<long long> WrittenQuotient(long double q) {
    if (!(std::fabs(q) < 9.2e18L))
        return std::nullopt;
    return Written(std::trunc(q));
}

struct Entry {
    std::string key, text, unit;
    std::uint16_t address = 0;
    std::uint32_t flags = 0;
    char type = 'f';
    float factor = 0;
    Limit min, max;
};

std::vector<Entry> ReadImage(std::string_view image) {
    std::vector<Entry> entries;
    for (std::size_t at = kRecord; at + kRecord <= image.size(); at += kRecord) {
        const auto* record = reinterpret_cast<const std::uint8_t*>(image.data() + at);
        Entry entry;
        entry.flags = (record[0] ? 0x10000u : 0u) | (record[73] ? 0x20000u : 0u) |
                      (record[74] ? 0x40000u : 0u);
        entry.key = Counted(record, 1, 6);
        entry.address = HexAddress(Counted(record, 8, 6));
        entry.text = Counted(record, 15, 26);
        entry.unit = Counted(record, 42, 8);
        const Real min = RealAt(record + 55), max = RealAt(record + 61),
                   factor = RealAt(record + 67);
        entry.factor = factor.single;
        entry.type = min.single == 0.0f && max.single == 255.0f ? 'b'
                     : factor.single == 1.0f                    ? 'g'
                                                                : 'f';
        if (entry.key == "0") {
            char key[8];
            std::snprintf(key, sizeof key, "%04X", entry.address);
            entry.key = key;
        } else {
            entry.flags |= 0x200000u;
        }
        const bool inverse = (entry.flags & 0x40000u) != 0;
        const auto raw = [&](const Real& limit) {
            if (inverse && limit.exact == 0)
                return Limit{0, 0};
            const bool tiny = (limit.exact != 0 && std::fabs(limit.exact) < 1e-17L) ||
                              (factor.exact != 0 && std::fabs(factor.exact) < 1e-17L);
            // A whole-number type divides the limit's whole part, which the limit's decimal may
            // tip over a whole number too.
            std::vector<long double> dividends = {limit.exact};
            if (entry.type == 'g') {
                const long double spread = std::fabs(limit.exact) * kExact;
                dividends = {std::trunc(limit.exact - spread), std::trunc(limit.exact + spread)};
            }
            std::optional<Quotients> quotients;
            for (const long double whole : dividends) {
                long double dividend = inverse ? factor.exact : whole;
                long double divisor = inverse ? whole : factor.exact;
                long double tolerance = tiny ? kFloats : kExact;
                // A whole part of 0 divides nothing: the floats are divided.
                if (inverse && whole == 0) {
                    divisor = limit.exact;
                    tolerance = kFloats;
                }
                if (divisor == 0)
                    return Limit{};  // no number
                const long double q = dividend / divisor;
                const long double spread = std::fabs(q) * tolerance;
                quotients = quotients ? Quotients{std::min(quotients->low, q - spread),
                                                  std::max(quotients->high, q + spread)}
                                      : Quotients{q - spread, q + spread};
            }
            return Limit{WrittenQuotient(quotients->low), WrittenQuotient(quotients->high)};
        };
        entry.min = raw(min);
        entry.max = raw(max);
        entries.push_back(entry);
    }
    return entries;
}

std::string ValueText(const Entry& entry, long long min, long long max) {
    char fields[160];
    std::snprintf(fields, sizeof fields, ";0x%04hx;%s;%lld;%lld;%f;0x%08lx;%c", entry.address,
                  fuzz::AsCfgField(entry.unit).c_str(), min, max, static_cast<double>(entry.factor),
                  static_cast<unsigned long>(entry.flags), entry.type);
    return fuzz::AsCfgField(entry.text) + fields;
}

// The two limits of a written value (its fourth and fifth field between ';'), each a whole
// number; nothing where they are not.
std::optional<std::pair<long long, long long>> WrittenLimits(const std::string& value) {
    const std::vector<std::string> fields = fuzz::CfgFields(value);
    if (fields.size() != 8)
        return std::nullopt;
    long long limits[2] = {};
    for (int i = 0; i < 2; ++i) {
        const std::string& field = fields[3 + static_cast<std::size_t>(i)];
        const auto [end, error] =
            std::from_chars(field.data(), field.data() + field.size(), limits[i]);
        if (field.empty() || error != std::errc() || end != field.data() + field.size())
            return std::nullopt;
    }
    return std::pair{limits[0], limits[1]};
}

bool Within(long long written, const Limit& limit) {
    return written >= limit.low.value_or(-2147483648LL) &&
           written <= limit.high.value_or(2147483647LL);
}

// A text with its control characters as \xNN, for the words of a property.
std::string Visible(const std::string& text) {
    std::string shown;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x20) {
            shown += c;
            continue;
        }
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
        shown += escaped;
    }
    return shown;
}

bool ReadsBackAsItself(const std::string& key) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const bool blankAtAnEnd = !key.empty() && (blank(key.front()) || blank(key.back()));
    return key.find_first_of("\r\n=") == std::string::npos && !blankAtAnEnd &&
           !key.starts_with(';') && !key.starts_with('[');
}

std::string Section(const std::string& key) {
    return key.starts_with('0') ? "Variable" : "Parameter";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view image = fuzz::Text(data, size);
    const std::string path = fuzz::WriteScratchFile("drive.cnf", image).string();
    korvane::TSystemSettings settings;
    settings.Session.SelectFamilyOf(2075);
    korvane::TCfgInfo description(settings);
    const bool read = description.ReadCnfImage(path, true);
    FUZZ_CHECK(read == (image.size() >= kRecord),
               read ? "an image without its header record is read" : "an image is refused");
    if (!read)
        return 0;
    const std::vector<Entry> entries = ReadImage(image);
    FUZZ_CHECK(description.entries.size() == entries.size(),
               std::to_string(description.entries.size()) + " entries read of " +
                   std::to_string(entries.size()) + " records");

    const korvane::CnfConversion conversion = korvane::ConvertCnfEntries(description);
    std::size_t nextValue = 0, nextLeftOut = 0;
    struct Written {
        std::string section, key;
    };
    std::vector<Written> written;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        const std::string what = "the entry of record " + std::to_string(i + 1) + " (key \"" +
                                 Visible(entry.key) + "\")";
        const std::string section = Section(entry.key);
        bool taken = false;
        for (const Written& earlier : written)
            taken = taken || (earlier.section == section && fuzz::SameName(earlier.key, entry.key));
        const bool limitsWritable =
            entry.min.low && entry.min.high && entry.max.low && entry.max.high;
        const bool limitsMayBe =
            (entry.min.low || entry.min.high) && (entry.max.low || entry.max.high);
        const bool keyWritable = ReadsBackAsItself(entry.key) && !taken;
        if (nextLeftOut < conversion.leftOut.size() &&
            conversion.leftOut[nextLeftOut] == &description.entries[i]) {
            FUZZ_CHECK(!keyWritable || !limitsWritable,
                       what + " is left out, but its key and limits can be written");
            ++nextLeftOut;
            continue;
        }
        FUZZ_CHECK(nextValue < conversion.values.size(), what + " is neither written nor left out");
        const os::ProfileChange& value = conversion.values[nextValue++];
        FUZZ_CHECK(keyWritable && limitsMayBe,
                   what + " is written, but it cannot be: " + Visible(value.value.value_or("")));
        FUZZ_CHECK(value.section == section && value.key == entry.key,
                   what + " is written as " + Visible(value.key) + " in [" + value.section + "]");
        const std::optional<std::pair<long long, long long>> limits =
            WrittenLimits(value.value.value_or(""));
        FUZZ_CHECK(
            limits && Within(limits->first, entry.min) && Within(limits->second, entry.max) &&
                value.value == ValueText(entry, limits->first, limits->second),
            what + " is written as \"" + Visible(value.value.value_or("")) +
                "\", its record gives \"" +
                Visible(ValueText(entry, entry.min.low.value_or(0), entry.max.low.value_or(0))) +
                "\"");
        written.push_back({section, entry.key});
    }
    FUZZ_CHECK(nextValue == conversion.values.size() && nextLeftOut == conversion.leftOut.size(),
               "the conversion writes or leaves out more than the image's entries");

    // Written, the file gives each section's keys in their order, with their values.
    if (conversion.values.empty())
        return 0;
    const std::string cfg = (fuzz::ScratchFolder() / "drive.cfg").string();
    std::filesystem::remove(cfg);
    FUZZ_CHECK(static_cast<bool>(os::WriteProfileStrings(cfg, conversion.values)),
               "the converted values are not written");
    const fuzz::ProfileReference file(fuzz::ReadWholeFile(cfg).value_or(""));
    for (const char* section : {"Parameter", "Variable"}) {
        std::vector<std::string> keys;
        for (const os::ProfileChange& value : conversion.values)
            if (value.section == section) {
                keys.push_back(value.key);
                FUZZ_CHECK(
                    file.Value(section, value.key) == value.value,
                    "the file gives " + value.key + " another value than \"" + *value.value + "\"");
            }
        FUZZ_CHECK(file.Keys(section) == keys,
                   std::string("the file's [") + section + "] holds other keys");
    }
    return 0;
}
