// The device file search for drives whose sub-version lies far above every file of the folder:
// reading the folder once beside trying every lower version one file at a time. Reports the
// wall time per search and the files the walk tried.
//
//   resolve_bench [device files in the folder, default 200]

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "ProbedDeviceFolder.h"
#include "pultrix/description/ResolveDeviceFile.h"

namespace {

double MsPerRun(int runs, const std::function<std::string()>& search, std::string& found) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        found = search();
    const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - start;
    return wall.count() / runs;
}

}  // namespace

int main(int argc, char** argv) {
    const int files = argc > 1 ? std::atoi(argv[1]) : 200;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("resolve_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    for (int i = 0; i < files; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "QT%cV%d.%02d.csv", 'A' + i % 26, i / 100, i % 100);
        std::ofstream(folder / name) << "[VERSION]\n";
    }
    std::ofstream(folder / "QTRV2.23.csv") << "[VERSION]\n";

    // Sub-version 63000 with no file of that version: every sub-version below it is tried twice
    // in each of two passes before the release without sub-version is found.
    const std::string requested = "QTRP2.23-01.63000.csv";
    std::string listed;
    std::string walked;
    const double listedMs = MsPerRun(
        20, [&] { return pultrix::ResolveDeviceFile(requested, folder.string()); }, listed);
    pultrix::testing::ProbedDeviceFolder probed(folder.string());
    const double walkedMs = MsPerRun(
        1, [&] { return pultrix::ResolveDeviceFile(requested, probed); }, walked);
    std::printf("folder of %d files, request %s\n", files + 1, requested.c_str());
    std::printf("read once  %9.3f ms/search  found %s\n", listedMs, listed.c_str());
    std::printf("walk       %9.3f ms/search  found %s  (%d files tried)\n", walkedMs,
                walked.c_str(), probed.probes);
    std::filesystem::remove_all(folder);
    return listed == walked ? 0 : 1;
}
