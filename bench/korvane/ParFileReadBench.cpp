// korvane_par_read_bench: reading a parameter-set file of n entries into a description of the
// same n entries, for n = 100, 1,000, 3,000 and 10,000: the 208x profile form ([Kopf] and the
// values by name in [Datensatz1] to [Datensatz4]) and the 207x command form (an "l[" command line
// and an "m" value line per entry in the "P=" block). Reports the wall time and the time per
// entry at each size, and each size's time per entry over that of the smallest: a flat ratio
// means the read grows in proportion to its entries.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/TimePerItem.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TCfgInfo.h"

namespace {

namespace fs = std::filesystem;
namespace cfg = korvane::cfg;

constexpr std::uint32_t kDataSets[] = {cfg::kDataSet1, cfg::kDataSet2, cfg::kDataSet3,
                                       cfg::kDataSet4};

std::string AddressKey(int entry) {
    char key[16];
    std::snprintf(key, sizeof key, "%04X", static_cast<unsigned>(0x1000 + 2 * entry) & 0xFFFF);
    return key;
}

// A description of `count` whole-number entries: named variables in the four data sets (208x),
// or words by address (207x).
korvane::TCfgInfo Description(korvane::TSystemSettings& settings, int count, bool profile) {
    korvane::TCfgInfo set(settings);
    for (int i = 0; i < count; ++i) {
        korvane::CfgEntry entry;
        entry.key = profile ? "var" + std::to_string(i) : AddressKey(i);
        entry.flags = cfg::kShown | (profile ? kDataSets[i % 4] : 0);
        entry.factor = 1.0f;
        entry.type = 'g';
        set.entries.push_back(entry);
    }
    return set;
}

// Entry i holds the value i % 1000 in either form.
std::string ProfileFile(int count) {
    std::string text =
        "[Kopf]\r\nUmrichter=2082\r\nUnenn=400\r\nInenn=12\r\nIdyn=18.000\r\n"
        "Baudrate=9600\r\nFirmware=V1.0\r\n";
    for (int set = 1; set <= 4; ++set) {
        text += "[Datensatz" + std::to_string(set) + "]\r\n";
        for (int i = set - 1; i < count; i += 4)
            text += "var" + std::to_string(i) + "=" + std::to_string(i % 1000) + "\r\n";
    }
    return text;
}

std::string CommandFile(int count) {
    std::string text = ";;; parameter set\r\nP=\r\n";
    for (int i = 0; i < count; ++i)
        text += "l[" + AddressKey(i) + "\tword " + std::to_string(i) + "\r\nm" +
                std::to_string(i % 1000) + "\r\n;\r\n";
    return text + "U1\r\n;\r\n=P\r\n";
}

// Reads a file of `count` entries; the wall time in ms, or a negative number when the values did
// not arrive.
double ReadMs(int count, bool profile) {
    const fs::path file = fs::temp_directory_path() /
                          ("korvane_par_read_bench_" + std::to_string(::getpid()) + ".par");
    std::ofstream(file, std::ios::binary) << (profile ? ProfileFile(count) : CommandFile(count));
    korvane::TSystemSettings settings;
    settings.DriveFamily = profile ? 0 : 1;
    korvane::TCfgInfo set = Description(settings, count, profile);
    const auto start = std::chrono::steady_clock::now();
    const bool read = set.ReadParFile(file.string());
    const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - start;
    fs::remove(file);
    const korvane::CfgEntry& last = set.entries.back();
    const int expected = (count - 1) % 1000;
    const bool arrived = profile ? last.value.AsInt() == expected : last.raw == expected;
    return read && arrived && (last.flags & cfg::kFound) ? wall.count() : -1;
}

}  // namespace

int main() {
    const auto read = [](bool profile) {
        return [profile](int count) { return ReadMs(count, profile); };
    };
    std::printf("208x profile form\n");
    if (!bench::PrintTimePerItem("entries", {100, 1000, 3000, 10000}, read(true)))
        return 1;
    std::printf("207x command form\n");
    return bench::PrintTimePerItem("entries", {100, 1000, 3000, 10000}, read(false)) ? 0 : 1;
}
