#pragma once
// The table a benchmark of growing inputs prints: for each size the wall time, the time per item
// and that time over the time per item of the first size. A flat ratio means the work grows in
// proportion to its items; a ratio that grows with the size means it grows faster.

#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

// Measures each size with `measureMs` (the wall time in ms, or a negative number when the run
// failed) and prints a line per size under the heading; false at the first failed size.
inline bool PrintTimePerItem(const char* items, const std::vector<int>& sizes,
                             const std::function<double(int size)>& measureMs) {
    std::printf("%8s %12s %14s %14s\n", items, "wall ms", "us per item", "ratio to first");
    double base = 0;
    for (const int size : sizes) {
        const double ms = measureMs(size);
        if (ms < 0) {
            std::printf("%8d  the run failed\n", size);
            return false;
        }
        const double perItem = ms * 1000 / size;
        if (base == 0)
            base = perItem;
        std::printf("%8d %12.2f %14.2f %14.2f\n", size, ms, perItem, perItem / base);
    }
    return true;
}

}  // namespace bench
