// Korvane's conversions between raw drive values and physical values: SetEntryRaw (every value of
// a 207x transfer and of a .par read) and the load of a binary description (".cnf"), each beside
// the float arithmetic the conversions replace (raw x factor or factor / raw in float, limits
// divided as floats), which is fast but lands one step off where a factor is no binary fraction.
//
//   korvane_scaling_bench [records per description, default 400]
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "korvane/drive/CodePage850.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TCfgInfo.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace cfg = korvane::cfg;

// Record 0 of the image is left all zero; LoadWithFloats reads it and discards it before the
// entries.
constexpr int kRecordSize = 75;

// A 6-byte real of `value`: the mantissa rounded to its 40 bits.
void PutReal(std::uint8_t* bytes, double value) {
    for (int i = 0; i < 6; ++i)
        bytes[i] = 0;
    // Zero is stored as six zero bytes.
    if (value == 0.0)
        return;
    int exponent = 0;
    // frexp splits the value so that value = fraction x 2^exponent; 0.5 gives fraction 0.5 and
    // exponent 0, so the mantissa is 2^39.
    const double fraction = std::frexp(std::fabs(value), &exponent);  // [0.5, 1)
    auto mantissa = static_cast<std::uint64_t>(std::llround(std::ldexp(fraction, 40)));
    // A fraction close to 1 can round up to 2^40, one bit too many; halving the mantissa and
    // raising the exponent keeps the same value in 40 bits.
    if (mantissa >> 40) {
        mantissa >>= 1;
        ++exponent;
    }
    // The exponent is stored with a bias of 128, so 0.5 stores 128.
    bytes[0] = static_cast<std::uint8_t>(exponent + 128);
    // The mantissa's five bytes go in low byte first, so its top bit lands in bit 7 of byte 5.
    // That bit is always set, because the fraction is at least 0.5.
    for (int i = 1; i <= 5; ++i)
        bytes[i] = static_cast<std::uint8_t>(mantissa >> (8 * (i - 1)));
    // The always-set top bit is overwritten with the sign.
    bytes[5] = static_cast<std::uint8_t>((bytes[5] & 0x7F) | (value < 0.0 ? 0x80 : 0));
}

// Writes a length byte followed by the characters, with no terminator.
void PutText(std::uint8_t* at, const std::string& text) {
    at[0] = static_cast<std::uint8_t>(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        at[1 + i] = static_cast<std::uint8_t>(text[i]);
}

struct Scaling {
    double factor;
    double min;
    double max;
    bool inverse;
};

// Factors and limits (physical) of the kinds descriptions hold.
const Scaling kScalings[] = {
    {0.1, 0.0, 100.0, false},    {0.5, 0.0, 25.0, false},       {0.01, -50.0, 50.0, false},
    {1.5, 0.0, 3000.0, false},   {0.3, 3.0, 90.0, false},       {1.0, 0.0, 255.0, false},
    {1000.0, 5.0, 50.0, true},   {100.0, 1.0, 10.0, true},      {0.0064, 0.0, 400.0, false},
    {2.5, -250.0, 250.0, false}, {1.0, -1000.0, 1000.0, false}, {0.001, 0.0, 32.0, false},
};

// Writes records + 1 records of zeros and fills records 1 to records. Each record cycles through
// kScalings and takes an address in hex from 0x0B30 in steps of 2, so r = 3 gives "b36". Its
// fields are a flag at 0 and counted texts at 1, 8, 15 and 42, followed by the reals min, max and
// factor at 55, 61 and 67 and the inverse byte at 74.
std::string WriteImage(const std::filesystem::path& folder, int records) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(records + 1) * kRecordSize, 0);
    for (int r = 0; r < records; ++r) {
        std::uint8_t* record = bytes.data() + static_cast<std::size_t>(r + 1) * kRecordSize;
        const Scaling& s = kScalings[static_cast<std::size_t>(r) % std::size(kScalings)];
        char address[16];
        std::snprintf(address, sizeof address, "%x", 0x0B30 + 2 * r);
        record[0] = 1;
        PutText(record + 1, "0");
        PutText(record + 8, address);
        PutText(record + 15, "Value " + std::to_string(r));
        PutText(record + 42, "Hz");
        PutReal(record + 55, s.min);
        PutReal(record + 61, s.max);
        PutReal(record + 67, s.factor);
        record[74] = s.inverse ? 1 : 0;
    }
    const std::string path = (folder / "bench.cnf").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

// The float path of a binary description: the records read as before, the reals as floats and
// the limits divided by the float factor.
[[gnu::noinline]] std::size_t LoadWithFloats(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::uint8_t record[kRecordSize];
    std::vector<korvane::CfgEntry> entries;
    // A file shorter than one record yields 0 entries.
    if (!file.read(reinterpret_cast<char*>(record), kRecordSize))
        return 0;
    // A trailing partial record fails the read and is ignored.
    while (file.read(reinterpret_cast<char*>(record), kRecordSize)) {
        const auto* chars = reinterpret_cast<const char*>(record);
        korvane::CfgEntry entry;
        entry.flags = cfg::kShown | (record[74] ? cfg::kInverse : 0);
        entry.key = korvane::CopyCountedText(chars + 2, record[1], 8);
        const float min = korvane::RealToFloat(record + 55);
        const float max = korvane::RealToFloat(record + 61);
        entry.factor = korvane::RealToFloat(record + 67);
        entry.address = static_cast<std::uint16_t>(
            std::strtoul(korvane::CopyCountedText(chars + 9, record[8], 6).c_str(), nullptr, 16));
        // The limits 0 and 255 give 'b'; otherwise a factor of exactly 1 gives 'g' and anything
        // else 'f'. For example, {1.0, 0, 255} is 'b' and {1.0, -1000, 1000} is 'g'.
        entry.type = min == 0.0f && max == 255.0f ? 'b' : entry.factor == 1.0f ? 'g' : 'f';
        entry.text = korvane::CopyCountedText(chars + 16, record[15], 28);
        entry.unit = korvane::CopyCountedText(chars + 43, record[42], 8);
        // Limits become raw units: limit / factor, or factor / limit when inverse (1000 / 5 =
        // 200). A zero limit stays zero under inverse, so there is no division. trunc drops the
        // fraction, so a float quotient landing just below a whole number falls one step lower.
        const auto toRaw = [&](float limit) {
            if (entry.flags & cfg::kInverse)
                return limit == 0.0f ? limit : std::trunc(entry.factor / limit);
            return std::trunc(limit / entry.factor);
        };
        entry.min = korvane::TypedNumber::Float(toRaw(min));
        entry.max = korvane::TypedNumber::Float(toRaw(max));
        entries.push_back(entry);
    }
    return entries.size();
}

// The float path of SetEntryRaw.
[[gnu::noinline]] void SetRawWithFloats(korvane::CfgEntry& entry, int raw) {
    // The raw value is kept as its 16-bit pattern, so -1 becomes 0xFFFF.
    entry.raw = static_cast<std::uint16_t>(raw);
    const float value = (entry.flags & cfg::kInverse)
                            ? (raw == 0 ? 0.0f : entry.factor / static_cast<float>(raw))
                            : static_cast<float>(raw) * entry.factor;
    entry.value = korvane::TypedNumber::Float(value);
}

template <typename Run>
double Seconds(Run run) {
    const auto start = Clock::now();
    run();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    // At least one record is written, even for a zero or non-numeric argument.
    const int records = argc > 1 ? std::max(1, std::atoi(argv[1])) : 400;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("korvane_scaling_bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string image = WriteImage(folder, records);
    korvane::TSystemSettings settings;

    // A description loaded as the programs load it, so that its factors are what a transfer
    // meets.
    korvane::TCfgInfo set(settings);
    // The bench stops unless the load succeeds and yields exactly one entry per written record.
    if (set.LoadCnf(image, true) != 0 || set.Count() != records) {
        std::fprintf(stderr, "the description did not load\n");
        return 1;
    }
    const int rounds = 16;
    // 16 rounds of the 65,535 raw values from -32767 to 32767 give 1,048,560 calls.
    const double calls = static_cast<double>(rounds) * 65535.0;
    const double floatSeconds = Seconds([&] {
        // The entry is chosen by the raw value's 16-bit pattern modulo the entry count, so raw -1
        // with 400 entries uses entry 65535 % 400 = 335. Both timed loops use the same sequence of
        // entries.
        for (int round = 0; round < rounds; ++round)
            for (int raw = -32767; raw <= 32767; ++raw)
                SetRawWithFloats(
                    set.entries[static_cast<std::size_t>(raw & 0xFFFF) % set.entries.size()], raw);
    });
    const double exactSeconds = Seconds([&] {
        for (int round = 0; round < rounds; ++round)
            for (int raw = -32767; raw <= 32767; ++raw)
                set.SetEntryRaw(
                    static_cast<int>(static_cast<std::size_t>(raw & 0xFFFF) % set.entries.size()),
                    raw);
    });
    std::printf("SetEntryRaw, %.0f calls over %zu factors and every raw value:\n", calls,
                std::size(kScalings));
    std::printf("  float path %.1f ns a call, exact path %.1f ns a call (%.1f x)\n",
                1e9 * floatSeconds / calls, 1e9 * exactSeconds / calls,
                exactSeconds / floatSeconds);

    // The load count is chosen so that about 400,000 records are loaded in all: 400 records give
    // 1,000 loads, and more than 400,000 records give one load.
    const int loads = std::max(1, 400000 / records);
    const double loaded = static_cast<double>(loads) * records;
    // The entry counts are summed and printed, so the results of both load paths are used.
    std::size_t sink = 0;
    const double floatLoad = Seconds([&] {
        for (int i = 0; i < loads; ++i)
            sink += LoadWithFloats(image);
    });
    const double exactLoad = Seconds([&] {
        for (int i = 0; i < loads; ++i) {
            // A fresh description for each load, so no load starts from entries left by the
            // previous one.
            korvane::TCfgInfo description(settings);
            sink += static_cast<std::size_t>(
                description.LoadCnf(image, true) == 0 ? description.Count() : 0);
        }
    });
    std::printf("binary description of %d records, loaded %d times (%zu entries):\n", records,
                loads, sink);
    std::printf("  float path %.3f us a record, exact path %.3f us a record (%.1f x)\n",
                1e6 * floatLoad / loaded, 1e6 * exactLoad / loaded, exactLoad / floatLoad);
    std::filesystem::remove_all(folder);
    return 0;
}
