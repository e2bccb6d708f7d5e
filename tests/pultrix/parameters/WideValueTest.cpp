#include <gtest/gtest.h>

#include <string>

#include "pultrix/parameters/TransferRequests.h"
#include "pultrix/parameters/WideValue.h"

namespace pultrix {
namespace {

TEST(WideValueTest, SplitsIntoTheWordsTheImportCombines) {
    struct Case {
        std::int64_t value;
        std::uint16_t high;
        std::uint16_t low;
    };
    const Case cases[] = {
        {0, 0, 0},
        {65535, 0, 65535},
        {65536, 1, 0},
        {123456, 1, 57920},
        {2147483647, 32767, 65535},
        {-1, 65535, 65535},  // a high word above 32767 reads back negative
        {-2147483648LL, 32768, 0},
    };
    for (const Case& c : cases) {
        const WideWords words = SplitWideValue(c.value);
        EXPECT_EQ(words.high, c.high) << c.value;
        EXPECT_EQ(words.low, c.low) << c.value;
        EXPECT_EQ(CombineWideWords(words.high, words.low), c.value) << c.value;
    }
    EXPECT_EQ(WideDataText("123456"), "1;57920;");
    EXPECT_EQ(WideDataText("12:30"), std::nullopt);
    EXPECT_EQ(WideDataText(""), std::nullopt);
}

// A wide two-register number at 40020, a two-register number without the wide mark at 40022
// (its format value holds both registers with a separator), and a one-register number at 40024.
ParameterSourceData WideSource(const std::string& wideFormat) {
    ParameterSourceData source;
    source.descriptions.lines = {
        "[PARAMETER SETS]", "40020;2.01;1;0;2;2;;;;;;;1;h;;;;;;;;;;;2;N",
        "*English;Hours",   "40022;2.02;1;0;2;2;;;;;;;1; ;;;;;;;;;;:;2;N",
        "*English;Clock",   "40024;2.03;1;0;1;1;;;;;;;1;h;;;;;;;;;;;1;N",
        "*English;Gain",
    };
    ParameterTable& table = source.table;
    table.SetRowCount(4);
    const char* menus[] = {" 2.01", " 2.02", " 2.03"};
    const std::string formats[] = {wideFormat, "12:30", "7"};
    for (int r = 1; r <= 3; ++r) {
        table.SetCell(0, r, menus[r - 1]);
        table.SetCell(ParameterTable::kFirstFormatColumn, r, formats[r - 1]);
    }
    return source;
}

TEST(WideValueTest, ExportWritesAWideNumberAsItsTwoRegisters) {
    const ParameterSourceData source = WideSource("123456");
    ExportData data = ExportDataText(source, {40020, 2, "2.01"}, 0, 0);
    EXPECT_TRUE(data.complete);
    EXPECT_EQ(data.text, "1;57920;");
    data = ExportDataText(source, {40020, 5, "2.01"}, 0, 0);
    EXPECT_TRUE(data.complete);
    EXPECT_EQ(data.text, "1;57920;12:30;7;");
    // A wide row whose value is no number is passed on as it stands (and fails as before).
    data = ExportDataText(WideSource("x"), {40020, 2, "2.01"}, 0, 0);
    EXPECT_FALSE(data.complete);
    EXPECT_EQ(data.missingRegister, 40021);
}

}  // namespace
}  // namespace pultrix
