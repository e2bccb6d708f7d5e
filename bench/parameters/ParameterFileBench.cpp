// parameter_file_bench: opening a parameter file of n rows through the parameter window's "Open
// File", as the user does (the description file of n parameters, the table built from it, the
// file's values read into it and shown), for n = 10^3, 10^4 and 10^5. Reports the wall time and
// the time per row at each size, and each size's time per row over that of 10^3 rows: a flat
// ratio means the open grows in proportion to its rows.
//
//   parameter_file_bench [largest row count, default 100000]

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/TimePerItem.h"
#include "platform/runtime/ManualLoop.h"
#include "platform/runtime/ScriptedInteraction.h"
#include "pultrix/shell/PultrixProgram.h"
#include "tests/pultrix/parameters/LargeParameterFile.h"

namespace {

namespace fs = std::filesystem;

// Opens a file of `rows` rows in a fresh program folder; the wall time of the open in ms, or a
// negative number when the file's values did not arrive.
double OpenMs(int rows) {
    const fs::path dir =
        fs::temp_directory_path() /
        ("parameter_file_bench_" + std::to_string(getpid()) + "_" + std::to_string(rows));
    fs::remove_all(dir);
    fs::create_directories(dir / "registry");
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    ::setenv("SUITE_REGISTRY_DIR", (dir / "registry").c_str(), 1);
    std::ofstream(dir / "general.csv", std::ios::binary)
        << pultrix::testing::ReadText(SUITE_FIXTURES "/shell/general.csv");
    std::ofstream(dir / "QTRV4.10.csv", std::ios::binary)
        << pultrix::testing::LargeDescription(rows);
    std::ofstream(dir / "drive.dat", std::ios::binary)
        << pultrix::testing::LargeParameterFile(rows);

    rt::ManualLoop loop;
    rt::ScriptedInteraction dialogs;
    rt::SetApplication(&loop);
    rt::SetUserInteraction(&dialogs);
    double ms = -1;
    {
        pultrix::PultrixProgram program(loop);
        loop.Advance(500);  // the start-up
        dialogs.AnswerFileDialog((dir / "drive.dat").string());
        const auto start = std::chrono::steady_clock::now();
        program.FormPar.PAR_BT_Open.UserClick();
        const std::chrono::duration<double, std::milli> wall =
            std::chrono::steady_clock::now() - start;
        const pultrix::ParameterTable& table = program.Parameters.file.table;
        const std::string last = std::to_string((rows - 1) % 1000) + "0";
        if (table.RowCount() == rows + 1 && table.Cell(8, rows) == last &&
            program.FormPar.PAR_SG4.Cell(8, rows) == last)
            ms = wall.count();
    }
    rt::SetUserInteraction(nullptr);
    rt::SetApplication(nullptr);
    fs::current_path(previous);
    fs::remove_all(dir);
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    const int largest = argc > 1 ? std::atoi(argv[1]) : 100000;
    std::vector<int> sizes;
    for (int rows = 1000; rows <= largest; rows *= 10)
        sizes.push_back(rows);
    return bench::PrintTimePerItem("rows", sizes, OpenMs) ? 0 : 1;
}
