// A typed number is checked against what the row's register can hold so that the import shows it
// again, whatever the description's range allows: a signed register holds -32767 to 32768 (the
// import reads 32768 as positive), an unsigned one 0 to 65535. A value beyond is refused with a
// message that names the register's range, and nothing is written. Register values of each kind,
// shown as the import shows it and typed back, give back that register: every value at the ends
// and around the sign change (0 to 1000, 32000 to 33500, 64535 to 65535), every 31st elsewhere.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "tests/pultrix/parameters/ImportedRegisters.h"
#include "tests/pultrix/parameters/TypingWindow.h"

namespace pultrix {
namespace {

using Fields = std::map<int, std::string>;

struct Kind {
    const char* name;
    const char* type;
    const char* gain;
    int decimals;
};

const Kind kKinds[] = {
    {"N", "N", "1", 0},
    {"S_Int", "S_Int", "10", 1},
    {"gain without a type", " ", "100", 2},
    {"U_Int", "U_Int", "10", 1},
    {"no gain", " ", " ", 0},
};

// A number row of `kind` whose description range is far wider than any register.
Fields RowOf(const Kind& kind) {
    return {{1, "40520"},    {2, "5.20"},
            {3, "0"},        {4, "1"},
            {5, "1"},        {6, "-1000000"},
            {7, "1000000"},  {12, kind.gain},
            {20, kind.type}, {21, std::to_string(kind.decimals)},
            {23, "N"},       {25, "1"}};
}

TEST(RegisterKindRangeTest, ValuesBeyondTheRegisterAreRefusedWithItsRange) {
    struct Case {
        std::size_t kind;
        const char* typed;
        const char* reg;    // the register written, or "" when refused
        const char* holds;  // the range the refusal names
    };
    const Case cases[] = {
        {0, "65535", "", "-32767 to 32768"},
        {0, "32768", "32768", ""},
        {0, "-32767", "32769", ""},
        {0, "-32768", "", "-32767 to 32768"},
        {1, "3276,8", "32768", ""},
        {1, "-3276,7", "32769", ""},
        {1, "-3276,8", "", "-3276,7 to 3276,8"},
        {1, "6553,5", "", "-3276,7 to 3276,8"},
        {2, "327,68", "32768", ""},
        {2, "-327,68", "", "-327,67 to 327,68"},
        {3, "-0,1", "", "0,0 to 6553,5"},
        {3, "6553,5", "65535", ""},
        {3, "6553,6", "", "0,0 to 6553,5"},
        {4, "-5", "", "0 to 65535"},
        {4, "65535", "65535", ""},
        {4, "65536", "", "0 to 65535"},
    };
    for (const Case& c : cases) {
        const Kind& kind = kKinds[c.kind];
        SCOPED_TRACE(std::string(kind.name) + " " + c.typed);
        testing::TypingWindow typing;
        const int row = typing.AddRow(RowOf(kind));
        typing.Show(ParameterSource::Connected, true);
        typing.Enter(row, c.typed);
        const ParameterTable& table = typing.Table(ParameterSource::Connected);
        if (*c.reg) {
            EXPECT_EQ(table.Cell(8, row), c.reg);
            ASSERT_EQ(typing.host.writes.size(), 1u);
            EXPECT_EQ(typing.host.writes[0].value, c.reg);
            EXPECT_EQ(
                testing::ImportRegisters(testing::DescriptionLine(RowOf(kind)), {std::stoi(c.reg)})
                    .text,
                table.Cell(4, row));
            EXPECT_TRUE(typing.dialogs.MessageTexts().empty());
            continue;
        }
        EXPECT_EQ(table.Cell(8, row), "");
        EXPECT_EQ(table.Cell(4, row), "");
        EXPECT_TRUE(typing.host.writes.empty());
        EXPECT_EQ(
            typing.dialogs.MessageTexts(),
            std::vector<std::string>{std::string("The value ") + c.typed +
                                     " of 5.20 does not fit its register, which holds " + c.holds});
    }
}

TEST(RegisterKindRangeTest, RegistersShownAndTypedBackGiveThemselvesBack) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        testing::TypingWindow typing;
        const Fields fields = RowOf(kind);
        const int row = typing.AddRow(fields);
        typing.Show(ParameterSource::Connected, true);
        const std::string line = testing::DescriptionLine(fields);
        const ParameterTable& table = typing.Table(ParameterSource::Connected);
        std::size_t typed = 0;
        for (std::int32_t reg = 0; reg <= 65535; ++reg) {
            if (reg > 1000 && (reg < 32000 || reg > 33500) && reg < 64535 && reg % 31 != 0)
                continue;
            ++typed;
            const std::string shown = testing::ImportRegisters(line, {reg}).text;
            typing.Enter(row, shown);
            ASSERT_EQ(table.Cell(4, row), shown);
            ASSERT_EQ(table.Cell(8, row), std::to_string(reg)) << shown;
            ASSERT_EQ(typing.host.writes.back().value, std::to_string(reg)) << shown;
        }
        EXPECT_EQ(typing.host.writes.size(), typed);
        EXPECT_TRUE(typing.dialogs.Shown().empty());
    }
}

}  // namespace
}  // namespace pultrix
