#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "pultrix/description/RowCodec.h"
#include "pultrix/description/WideWords.h"
#include "pultrix/parameters/RowFormOf.h"
#include "pultrix/parameters/TransferRequests.h"
#include "tests/pultrix/parameters/ImportedRegisters.h"
#include "tests/pultrix/parameters/TypingWindow.h"

namespace pultrix {
namespace {

TEST(WideValueTest, TheSignedReadingsKeepTheirTopPositive) {
    // One word: 32768 stays positive, 32769 is the lowest negative.
    const std::pair<std::uint16_t, std::int32_t> words[] = {
        {0, 0}, {32767, 32767}, {32768, 32768}, {32769, -32767}, {65535, -1}};
    for (const auto& [word, value] : words)
        EXPECT_EQ(SignedRegisterWord(word), value) << word;
    // The recorder's two words: 2^31 stays positive, where the wide rule reads it negative.
    EXPECT_EQ(RecordedWideValue(32768, 0), 2147483648LL);
    EXPECT_EQ(CombineWideWords(32768, 0), INT_MIN);
    EXPECT_EQ(RecordedWideValue(32768, 1), -2147483647LL);
    EXPECT_EQ(RecordedWideValue(65535, 65535), -1);
    EXPECT_EQ(RecordedWideValue(1, 2), 65538);
}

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
    // What the export and the on-line write send for a wide format value: its two registers.
    const RowForm wide =
        RowFormOfLine("40020;2.01;1;0;2;2;;;;;;;1;h;;;;;;;;;;;2;N", "*English;Hours", {});
    EXPECT_EQ(WireText(wide, "123456", "123456")->text, "1;57920;");
    // Two items: the registers as they stand.
    EXPECT_EQ(WireText(wide, "12:30", "786462")->text, "12:30");
    EXPECT_FALSE(WireText(wide, "", ""));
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
    // A wide row whose value is no number is not written: the export names it.
    data = ExportDataText(WideSource("x"), {40020, 2, "2.01"}, 0, 0);
    EXPECT_TRUE(data.complete);
    EXPECT_EQ(data.text, "-;-;");
    ASSERT_EQ(data.refused.size(), 1u);
    EXPECT_EQ(data.refused[0].menu, "2.01");
    EXPECT_EQ(data.refused[0].value, "x");
    EXPECT_EQ(data.refused[0].registers, 2);
}

// A number in two registers is shown as the one 32-bit number the registers hold, whatever the
// row's gain and type, and that text typed back into the parameter window writes the two
// registers it was read from. The 32-bit range at a stride of 1048573 (16 x 65536 - 3: each step
// moves both words) and its ends, for every type that scales a register by the gain.
TEST(WideValueTest, ShownNumberTypedBackWritesItsTwoRegisters) {
    std::vector<std::int64_t> values;
    for (std::int64_t v = INT32_MIN; v <= INT32_MAX; v += 1048573)
        values.push_back(v);
    values.push_back(INT32_MAX);
    for (const char* type : {" ", "N", "S_Int", "U_Int"}) {
        SCOPED_TRACE(std::string("type '") + type + "'");
        testing::TypingWindow typing;
        const std::map<int, std::string> fields = {
            {1, "40511"},       {2, "5.11"},       {3, "0"},    {4, "1"},    {5, "2"},
            {6, "-2147483648"}, {7, "2147483647"}, {12, "100"}, {13, "kWh"}, {20, type},
            {21, "2"},          {23, "N"},         {25, "2"}};
        const int row = typing.AddRow(fields);
        typing.Show(ParameterSource::Connected, true);
        const std::string line = testing::DescriptionLine(fields);
        const ParameterTable& table = typing.Table(ParameterSource::Connected);
        for (const std::int64_t v : values) {
            const WideWords words = SplitWideValue(v);
            const testing::ImportedValue imported =
                testing::ImportRegisters(line, {words.high, words.low});
            ASSERT_EQ(imported.text, std::to_string(v));
            ASSERT_EQ(imported.format, imported.text);
            typing.Enter(row, imported.text);
            ASSERT_EQ(table.Cell(4, row), imported.text);
            ASSERT_EQ(table.Cell(8, row), imported.format);
            ASSERT_FALSE(typing.host.writes.empty()) << v;
            ASSERT_EQ(typing.host.writes.back().value,
                      std::to_string(words.high) + ";" + std::to_string(words.low) + ";")
                << v;
            ASSERT_EQ(typing.host.writes.back().registers, 2);
        }
        EXPECT_EQ(typing.host.writes.size(), values.size());
        EXPECT_TRUE(typing.dialogs.Shown().empty());
    }
}

}  // namespace
}  // namespace pultrix
