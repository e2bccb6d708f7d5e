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
#include "tests/korvane/LargeParameterSet.h"

namespace {

namespace fs = std::filesystem;
using korvane::testing::ParForm;

// Reads a file of `count` entries; the wall time in ms, or a negative number when the values did
// not arrive.
double ReadMs(int count, ParForm form) {
    const fs::path file = fs::temp_directory_path() /
                          ("korvane_par_read_bench_" + std::to_string(::getpid()) + ".par");
    std::ofstream(file, std::ios::binary) << korvane::testing::LargeParFile(count, form);
    korvane::TSystemSettings settings = korvane::testing::LargeSetSettings(form);
    korvane::TCfgInfo set = korvane::testing::LargeDescription(settings, count, form);
    const auto start = std::chrono::steady_clock::now();
    const bool read = set.ReadParFile(file.string()).Taken();
    const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - start;
    fs::remove(file);
    return read && korvane::testing::LastEntryArrived(set, form) ? wall.count() : -1;
}

}  // namespace

int main() {
    const auto read = [](ParForm form) {
        return [form](int count) { return ReadMs(count, form); };
    };
    std::printf("208x profile form\n");
    if (!bench::PrintTimePerItem("entries", {100, 1000, 3000, 10000}, read(ParForm::Profile208x)))
        return 1;
    std::printf("207x command form\n");
    return bench::PrintTimePerItem("entries", {100, 1000, 3000, 10000}, read(ParForm::Commands207x))
               ? 0
               : 1;
}
