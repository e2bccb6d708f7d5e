#pragma once
// A parameter file's surroundings for tests: a program directory in a scratch folder holding the
// QTR description fixture, and the host that loads and builds the file source the way the
// program does (FileSourceHost.h).

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pultrix/parameters/ParameterFile.h"
#include "tests/pultrix/description/FakeLookupContext.h"
#include "tests/pultrix/description/ScratchFolder.h"
#include "tests/pultrix/parameters/FileSourceHost.h"

namespace pultrix::testing {

// A program directory with the QTR description under `descriptionName`.
inline std::filesystem::path ProgramFolder(const std::string& suite,
                                           const std::string& descriptionName = "QTRV4.10.csv") {
    const auto folder = MakeScratchFolder(suite);
    std::filesystem::copy_file(std::filesystem::path(SUITE_FIXTURES) / "records/QTRV4.10.csv",
                               folder / descriptionName);
    return folder;
}

// Lines joined with CR LF, each ended by it.
inline std::string CrLfText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

inline std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace pultrix::testing
