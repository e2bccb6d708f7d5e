#pragma once
// How the time per item of a piece of work grows with its number of items, for tests that keep a
// linear algorithm from turning quadratic again. Sizes n times apart give a quadratic algorithm
// up to n times the time per item and a linear one about the same, so a bound of a few times
// tells them apart on any machine. Each size is timed as the best of several runs, so that the pauses of
// a busy machine and a cold cache do not count. These tests hold the `real_time` lock.

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>

namespace test_support {

// Prepares the work for `size` items (not timed) and returns it.
using SizedWork = std::function<std::function<void()>(int size)>;

// The least time per item, in seconds, of `tries` runs of the work for `size` items.
inline double BestSecondsPerItem(int size, int tries, const SizedWork& prepare) {
    double best = std::numeric_limits<double>::infinity();
    for (int run = 0; run < tries; ++run) {
        const std::function<void()> work = prepare(size);
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
        best = std::min(best, taken.count() / size);
    }
    return best;
}

// The best time per item at `large` items over the best time per item at `small` items.
inline double GrowthOfTimePerItem(int small, int large, int tries, const SizedWork& prepare) {
    const double smallPerItem = BestSecondsPerItem(small, tries, prepare);
    return BestSecondsPerItem(large, tries, prepare) / smallPerItem;
}

}  // namespace test_support
