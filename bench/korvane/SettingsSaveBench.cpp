// korvane_settings_save_bench: what a save of several settings keys costs against a save of one
// key, on a file on the disk (the working folder, or the folder given as the first argument; not
// the system's temporary folder, which may be in memory). Each save is one locked read, change
// and replace of the file (os::WriteProfileStrings), so the cost should barely grow with the
// keys: the disk's flushes dominate. Measured:
// - one key of [Vorgaben] in a settings file;
// - the motor data dialog's save (SaveMotorDefaults, 18 keys of [Vorgaben]);
// - 300 records into a configuration file of 1,000 keys, as the configuration editor saves them;
// - for comparison, the 18 keys written one by one, one save per key (as the saves were before).
// Prints the median wall time of each over the runs and its ratio to the one key's save.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "korvane/drive/MotorDefaults.h"
#include "korvane/drive/SystemSettings.h"
#include "platform/os/ProfileFile.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 30;

// The median wall time in ms of `save` over kRuns runs; negative when a run failed.
double MedianMs(const std::function<bool()>& save) {
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        if (!save())
            return -1;
        const std::chrono::duration<double, std::milli> wall =
            std::chrono::steady_clock::now() - start;
        times.push_back(wall.count());
    }
    std::nth_element(times.begin(), times.begin() + kRuns / 2, times.end());
    return times[kRuns / 2];
}

std::string SettingsFile() {
    std::string content = "[System]\r\nComPort=1\r\nUmrichter=3\r\n\r\n[Vorgaben]\r\n";
    for (int k = 0; k < 18; ++k)
        content += "Key" + std::to_string(k) + "=" + std::to_string(k) + "\r\n";
    return content;
}

std::string ConfigurationFile() {
    std::string content = "[Parameter]\r\n";
    for (int k = 0; k < 700; ++k)
        content += "P" + std::to_string(k) + "=Text;0x0" + std::to_string(k) +
                   ";V;0;1000;0.100000;0x00000000;g\r\n";
    content += "\r\n[Variable]\r\n";
    for (int k = 0; k < 300; ++k)
        content += "V" + std::to_string(k) + "=Text;0x0B" + std::to_string(k) +
                   ";A;0;1000;1.000000;0x00000000;g\r\n";
    return content;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::current_path();
    const fs::path ini =
        folder / ("korvane_settings_save_bench_" + std::to_string(::getpid()) + ".ini");
    const fs::path cfg =
        folder / ("korvane_settings_save_bench_" + std::to_string(::getpid()) + ".cfg");
    std::ofstream(ini, std::ios::binary) << SettingsFile();
    std::ofstream(cfg, std::ios::binary) << ConfigurationFile();

    korvane::TSystemSettings settings;
    settings.Profile.UseSettingsFile(ini.string());
    int round = 0;
    const double one = MedianMs([&] {
        return static_cast<bool>(os::WriteProfileString(ini.string(), "Vorgaben", "Motor_Unenn",
                                                        std::to_string(400 + ++round % 2)));
    });
    const double motor = MedianMs([&] {
        settings.MotorData.Motor_Unenn = 400 + ++round % 2;
        return static_cast<bool>(korvane::SaveMotorDefaults(settings));
    });
    const double records = MedianMs([&] {
        std::vector<os::ProfileChange> changes;
        ++round;
        for (int k = 0; k < 300; ++k)
            changes.push_back(
                {k % 2 ? "Variable" : "Parameter", (k % 2 ? "V" : "P") + std::to_string(k),
                 "Text " + std::to_string(round) + ";0x0100;V;0;1000;0.100000;0x00000000;g"});
        return static_cast<bool>(os::WriteProfileStrings(cfg.string(), changes));
    });
    const double oneByOne = MedianMs([&] {
        ++round;
        bool written = true;
        for (int k = 0; k < 18; ++k)
            written = os::WriteProfileString(ini.string(), "Vorgaben", "Key" + std::to_string(k),
                                             std::to_string(round)) &&
                      written;
        return written;
    });
    fs::remove(ini);
    fs::remove(cfg);
    if (one < 0 || motor < 0 || records < 0 || oneByOne < 0) {
        std::printf("a save failed in %s\n", folder.c_str());
        return 1;
    }
    std::printf("median of %d saves in %s\n", kRuns, folder.c_str());
    std::printf("%-44s %10s %10s\n", "save", "ms", "ratio");
    const auto line = [one](const char* what, double ms) {
        std::printf("%-44s %10.2f %10.2f\n", what, ms, ms / one);
    };
    line("1 key", one);
    line("18 keys (motor data)", motor);
    line("300 records into a 1,000-key .cfg", records);
    line("18 keys one save per key (before)", oneByOne);
    return 0;
}
