// Format values written by hand, read by the one rule the export, the on-line write and a
// parameter file share (FormatRegisters, SavedFormatValue): what each row form takes, and what
// it refuses rather than reading another value into it.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pultrix/description/RowCodec.h"
#include "pultrix/parameters/RowFormOf.h"
#include "tests/pultrix/parameters/DescriptionLine.h"

namespace pultrix {
namespace {

using Words = std::vector<std::uint16_t>;

// A number row at 40101, menu 1.01, with `fields` besides the ones every row has.
RowForm FormOf(std::map<int, std::string> fields, const char* panelType = "INV") {
    std::map<int, std::string> line = {{1, "40101"}, {2, "1.01"}, {3, "0"}, {4, "1"}, {23, "N"}};
    for (const auto& [n, text] : fields)
        line[n] = text;
    line[5] = line.contains(25) ? line[25] : "1";
    return RowFormOfLine(testing::DescriptionLine(line), "*English;Value",
                         FormContext{panelType, "5000"});
}

// Hexadecimal digits that run together are read only as the row writes them: each register its
// own text, two upper-case digits at least and no leading zero beyond them.
TEST(FormatValueReadingTest, RunTogetherHexIsReadOnlyAsTheRowWritesIt) {
    const RowForm hex = FormOf({{12, "1"}, {20, "H"}, {25, "3"}});
    const std::pair<const char*, std::optional<Words>> cases[] = {
        {"0A0B0C", Words{10, 11, 12}},
        {"ABCDEF", Words{0xAB, 0xCD, 0xEF}},
        {"ABC123FFF", Words{0xABC, 0x123, 0xFFF}},
        {"ABCD12340000", std::nullopt},  // 0000 is shown 00
        {"abc", std::nullopt},
        {"ABC", std::nullopt},
        {"0a0b0c", std::nullopt},
        {"0ABC0DEF0123", std::nullopt},
        {"0A0B0", std::nullopt},
        {"10:11:12", Words{10, 11, 12}},  // register words
    };
    for (const auto& [text, words] : cases)
        EXPECT_EQ(FormatRegisters(hex, text), words) << text;
    // What the row writes for every register comes back.
    for (const Words& held : {Words{0, 0, 0}, Words{0xFFFF, 0xFF, 0x100}, Words{1, 0xABCD, 16}})
        EXPECT_EQ(FormatRegisters(hex, ReadRow(hex, held).format), held);
}

}  // namespace
}  // namespace pultrix
