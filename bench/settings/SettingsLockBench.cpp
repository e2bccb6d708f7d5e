// settings_lock_bench [programs] [keys] [folder]: `programs` processes (8 by default) each save
// `keys` keys of their own (500 by default), one save per key (os::WriteProfileString), into one
// settings file in `folder` (the working folder by default: a file on the disk, whose flushes
// take the time a real save takes). Each save waits its turn for the file's update lock. Prints
// the saves refused, the median, 99th percentile and longest save, and the wall time of the run.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/ProfileFile.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The times of one program's saves in ms; a refused save is a negative time.
std::vector<double> SaveKeys(const std::string& file, int program, int keys) {
    std::vector<double> times;
    for (int k = 0; k < keys; ++k) {
        const auto start = Clock::now();
        const bool saved = static_cast<bool>(os::WriteProfileString(
            file, "Keys", "P" + std::to_string(program) + "-" + std::to_string(k),
            std::to_string(k)));
        const std::chrono::duration<double, std::milli> took = Clock::now() - start;
        times.push_back(saved ? took.count() : -took.count());
    }
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    const int programs = argc > 1 ? std::atoi(argv[1]) : 8;
    const int keys = argc > 2 ? std::atoi(argv[2]) : 500;
    const fs::path folder =
        fs::path(argc > 3 ? argv[3] : ".") / ("settings-lock-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string file = (folder / "settings.ini").string();
    int start[2];
    int results[2];
    if (programs < 1 || keys < 1 || ::pipe(start) != 0 || ::pipe(results) != 0)
        return 2;
    std::fflush(nullptr);
    for (int program = 0; program < programs; ++program) {
        if (::fork() == 0) {
            ::close(start[1]);
            char released;
            [[maybe_unused]] const ssize_t n = ::read(start[0], &released, 1);
            const std::vector<double> times = SaveKeys(file, program, keys);
            // In pieces the pipe takes whole, so that the programs' times do not interleave.
            constexpr std::size_t kPiece = 4096 / sizeof(double);
            for (std::size_t first = 0; first < times.size(); first += kPiece) {
                const std::size_t count = std::min(kPiece, times.size() - first);
                [[maybe_unused]] const ssize_t sent =
                    ::write(results[1], times.data() + first, count * sizeof(double));
            }
            ::_exit(0);
        }
    }
    ::close(start[0]);
    ::close(results[1]);
    const auto begin = Clock::now();
    ::close(start[1]);
    std::vector<double> all;
    double time = 0;
    while (::read(results[0], &time, sizeof time) == static_cast<ssize_t>(sizeof time))
        all.push_back(time);
    while (::wait(nullptr) > 0) {
    }
    const std::chrono::duration<double, std::milli> wall = Clock::now() - begin;
    fs::remove_all(folder);
    const auto refused = std::count_if(all.begin(), all.end(), [](double t) { return t < 0; });
    for (double& t : all)
        t = std::abs(t);
    std::sort(all.begin(), all.end());
    if (all.empty())
        return 1;
    std::printf("%d programs x %d keys: %zu saves, %ld refused\n", programs, keys, all.size(),
                static_cast<long>(refused));
    std::printf("save ms: median %.2f, 99th percentile %.2f, longest %.2f; wall %.0f ms\n",
                all[all.size() / 2], all[all.size() * 99 / 100], all.back(), wall.count());
    return refused == 0 ? 0 : 1;
}
