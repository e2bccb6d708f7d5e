#pragma once
// How the work per item of a piece of work grows with its number of items, for tests that keep a
// linear algorithm from turning quadratic again. Sizes n times apart give a quadratic algorithm
// up to n times the work per item and a linear one about the same, so a bound of a few times
// tells them apart.
//
// The work is counted in two ways, neither of them time nor instructions, so that the same files
// give the same figures on every machine, however loaded:
// - the steps the reader counts itself (txt::ReadWork: the lines it reads, the keys it looks up,
//   the items it compares), which shows a look-up that turned into a search;
// - the bytes the thread reads from files during the work (the kernel's own count, "rchar" of
//   /proc/thread-self/io), which shows a file read again for each item, through whatever call.
// Preparing the input (writing the file, building what it is read into) adds to neither.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/text/ReadWork.h"

namespace test_support {

// Does the work for `size` items, counting its steps into the counter it is handed.
using CountedWork = std::function<void(int size, txt::ReadWork& work)>;

// The bytes the calling thread's read calls have returned so far; nothing where the kernel does
// not count them.
inline std::optional<std::uint64_t> BytesReadByThisThread() {
    std::ifstream io("/proc/thread-self/io");
    std::string name;
    std::uint64_t value = 0;
    while (io >> name >> value)
        if (name == "rchar:")
            return value;
    return std::nullopt;
}

// A figure per item at the small and at the large size.
struct PerItem {
    double small = 0;
    double large = 0;

    // The figure per item at the large size over the one at the small size.
    double Ratio() const { return large / small; }
    std::string Described(const std::string& unit) const {
        return std::to_string(small) + " " + unit + " per item, then " + std::to_string(large);
    }
};

struct WorkGrowth {
    PerItem steps;
    PerItem bytesRead;
};

// The steps and the bytes read per item of the work for `size` items.
inline std::pair<double, double> WorkPerItem(int size, const CountedWork& work) {
    txt::ReadWork counted;
    const std::optional<std::uint64_t> before = BytesReadByThisThread();
    work(size, counted);
    const std::optional<std::uint64_t> after = BytesReadByThisThread();
    if (!before || !after)
        ADD_FAILURE() << "the kernel gives no count of the bytes a thread reads "
                         "(/proc/thread-self/io)";
    const std::uint64_t bytes = before && after ? *after - *before : 0;
    return {static_cast<double>(counted.Steps()) / size, static_cast<double>(bytes) / size};
}

// How the steps and the bytes read per item grow from `small` to `large` items.
inline WorkGrowth GrowthOfWorkPerItem(int small, int large, const CountedWork& work) {
    const auto [smallSteps, smallBytes] = WorkPerItem(small, work);
    const auto [largeSteps, largeBytes] = WorkPerItem(large, work);
    return {{smallSteps, largeSteps}, {smallBytes, largeBytes}};
}

}  // namespace test_support
