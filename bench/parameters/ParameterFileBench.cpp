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

namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string MenuOf(int n) {
    return std::to_string(1 + n / 1000) + "." + std::to_string(n % 1000);
}

// The fixture's description with its parameter section replaced by `rows` numbers of gain 10.
std::string Description(int rows) {
    std::string text = ReadText(SUITE_FIXTURES "/records/QTRV4.10.csv");
    const std::size_t begin = text.find("[PARAMETER SETS]");
    const std::size_t end = text.find("[PARAMETER SETS]END");
    std::string section = "[PARAMETER SETS]\r\n";
    for (int n = 0; n < rows; ++n)
        section += std::to_string(40100 + n % 20000) + ";" + MenuOf(n) +
                   ";1;0;1;1;0;1000;2,5;;;;10;A;;;;;;;1;;;;1;N\r\n*English;Parameter " +
                   std::to_string(n) + ";A\r\n";
    return text.substr(0, begin) + section + text.substr(end);
}

std::string ParameterFile(int rows) {
    std::string text =
        "[DEVICE TYPE];;;;;;;;;\r\nQTR-0022;;;;;;;;;\r\n;;;;;;;;;\r\n[DATA FILE];;;;;;;;;\r\n"
        "1;QTRV4.10.csv;;;;;;;;;;\r\n;;;;;;;;;\r\n[SOFTWARE VERSION];;;;;;;;;\r\n"
        "V4.10;;;;;;;;;\r\n;;;;;;;;;\r\nMenu nr;Parameter;Value 1;Value 2;Value 3;Value 4;"
        "Format Value 1;Format Value 2;Format Value 3;Format Value 4\r\n"
        "[PARAMETER SETS];;;;;;;;;\r\n";
    for (int n = 0; n < rows; ++n) {
        const std::string value = std::to_string(n % 1000);
        text += " " + MenuOf(n) + ";Parameter " + std::to_string(n) + ";" + value + ",0;" + value +
                ",0;" + value + ",0;" + value + ",0;" + value + "0;" + value + "0;" + value + "0;" +
                value + "0\r\n";
    }
    text += "[CUSTOMER DATA];;;;;;;;;\r\n";
    for (int i = 0; i < 10; ++i)
        text += "\r\n";
    return text + "[PRINT SETS];;;;;;;;;\r\n4\r\n";
}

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
        << ReadText(SUITE_FIXTURES "/shell/general.csv");
    std::ofstream(dir / "QTRV4.10.csv", std::ios::binary) << Description(rows);
    std::ofstream(dir / "drive.dat", std::ios::binary) << ParameterFile(rows);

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
