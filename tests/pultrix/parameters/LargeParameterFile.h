#pragma once
// A parameter file of many rows and its description, for the benchmark and the test of the open's
// time per row (the QTR description fixture with a generated parameter section).

#include <fstream>
#include <sstream>
#include <string>

namespace pultrix::testing {

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string MenuOf(int n) {
    return std::to_string(1 + n / 1000) + "." + std::to_string(n % 1000);
}

// The QTR fixture's description with its parameter section replaced by `rows` numbers of gain
// 10, the n-th with the menu "1 + n / 1000" "." "n % 1000".
inline std::string LargeDescription(int rows) {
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

// A parameter file of that description with `rows` parameter lines: the n-th holds n % 1000 in
// each value column (its last row's format value 4 is "(rows - 1) % 1000" followed by "0").
inline std::string LargeParameterFile(int rows) {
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

}  // namespace pultrix::testing
