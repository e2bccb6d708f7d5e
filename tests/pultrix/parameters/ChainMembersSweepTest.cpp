// Linked limits: a value typed into the parameter window offers each member of its chain the value
// of the member before it times the member's factor, on the member's own step and in its own
// register form, so that a lowered member shows what its format value holds and the import reads
// that register back as the same text. Typed: every step of the edited values from -2000 to 2000
// tenths and every 29th step beyond to +-10000; for the high range every value from 300 to 400
// (where the member crosses 32768) and every 11th up to 32768. With "On Line Editing" the edited
// value alone goes to the drive, and the members stay as the drive holds them.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "tests/pultrix/parameters/ImportedRegisters.h"
#include "tests/pultrix/parameters/StepText.h"
#include "tests/pultrix/parameters/TypingWindow.h"

namespace pultrix {
namespace {

using testing::StepText;
using Fields = std::map<int, std::string>;

Fields Number(const char* address, const char* menu, const char* gain, int decimals,
              const char* type, Fields chain) {
    Fields fields{{1, address},
                  {2, menu},
                  {3, "0"},
                  {4, "1"},
                  {5, "1"},
                  {6, StepText(-100000, decimals)},
                  {7, StepText(100000, decimals)},
                  {12, gain},
                  {20, type},
                  {21, std::to_string(decimals)},
                  {23, "N"},
                  {25, "1"}};
    fields.insert(chain.begin(), chain.end());
    return fields;
}

// A signed register holds a negative value in two's complement.
std::string SignedRegister(std::int64_t raw) {
    return std::to_string(raw < 0 ? raw + 65536 : raw);
}

class ChainMembersSweepTest : public ::testing::TestWithParam<ParameterSource> {
  protected:
    ChainMembersSweepTest() {
        // 5.12 limits 5.13 (x 0,7), which limits 5.14 (x 0,33), each on a step of its own.
        head = Number("40512", "5.12", "10", 1, "N", {{27, "Lim"}, {28, "1"}});
        first = Number("40513", "5.13", "10", 1, "N", {{27, "Lim"}, {28, "2"}, {29, "0,7"}});
        second = Number("40514", "5.14", "100", 2, "S_Int", {{27, "Lim"}, {28, "3"}, {29, "0,33"}});
        // 5.15 limits 5.16 in the high range (x 99,99).
        top = Number("40515", "5.15", "1", 0, "U_Int", {{27, "Cap"}, {28, "1"}});
        high = Number("40516", "5.16", "1", 0, " ",
                      {{17, "Y"}, {27, "Cap"}, {28, "2"}, {29, "99,99"}});
        for (Fields* f : {&head, &first, &second, &top, &high})
            rows.push_back(typing.AddRow(*f));
    }

    // Sets the members' cells high above any offer, so that every offer lowers them.
    void RaiseMembers(ParameterSource source) {
        ParameterTable& table = typing.Table(source);
        table.SetCell(4, rows[1], "9999,9");
        table.SetCell(4, rows[2], "9999,99");
        table.SetCell(4, rows[4], "3276700");
    }

    // The member's shown text is its format value as the import reads it.
    void ExpectImportedAsShown(const Fields& fields, int row, ParameterSource source,
                               const std::string& typed) {
        const ParameterTable& table = typing.Table(source);
        const std::int32_t reg = std::stoi(table.Cell(8, row));
        ASSERT_EQ(testing::ImportRegisters(testing::DescriptionLine(fields), {reg}).text,
                  table.Cell(4, row))
            << typed;
    }

    testing::TypingWindow typing;
    Fields head, first, second, top, high;
    std::vector<int> rows;
};

TEST_P(ChainMembersSweepTest, MembersShowTheRegisterTheyAreOffered) {
    const ParameterSource source = GetParam();
    typing.Show(source, false);
    const ParameterTable& table = typing.Table(source);
    auto check = [&](std::int64_t n) {
        RaiseMembers(source);
        const std::string text = StepText(n, 1);
        typing.Enter(rows[0], text);
        ASSERT_EQ(table.Cell(8, rows[0]), SignedRegister(n)) << text;
        const std::int64_t a = n * 7 / 10;         // (n / 10) x 0,7 in tenths
        const std::int64_t b = a * 10 * 33 / 100;  // (a / 10) x 0,33 in hundredths
        ASSERT_EQ(table.Cell(4, rows[1]), StepText(a, 1)) << text;
        ASSERT_EQ(table.Cell(8, rows[1]), SignedRegister(a)) << text;
        ASSERT_EQ(table.Cell(4, rows[2]), StepText(b, 2)) << text;
        ASSERT_EQ(table.Cell(8, rows[2]), SignedRegister(b)) << text;
        ExpectImportedAsShown(first, rows[1], source, text);
        ExpectImportedAsShown(second, rows[2], source, text);
    };
    // Outward from 0, so that no typed text equals the one the cell shows.
    for (std::int64_t n = 0; n <= 10000 && !HasFatalFailure(); ++n)
        if (n <= 2000 || n % 29 == 0)
            check(n);
    for (std::int64_t n = -1; n >= -10000 && !HasFatalFailure(); --n)
        if (n >= -2000 || n % 29 == 0)
            check(n);

    for (std::int64_t n = 0; n <= 32768 && !HasFatalFailure(); ++n) {
        if (!(n >= 300 && n <= 400) && n % 11 != 0)
            continue;
        RaiseMembers(source);
        const std::string text = std::to_string(n);
        typing.Enter(rows[3], text);
        const std::int64_t raw = n * 9999 / 100;
        const std::int64_t held = raw > 32768 ? raw - raw % 100 : raw;
        const std::int64_t reg = raw > 32768 ? raw / 100 + 32768 : raw;
        ASSERT_EQ(table.Cell(4, rows[4]), std::to_string(held)) << text;
        ASSERT_EQ(table.Cell(8, rows[4]), std::to_string(reg)) << text;
        ExpectImportedAsShown(high, rows[4], source, text);
    }
    EXPECT_TRUE(typing.host.writes.empty());
    EXPECT_TRUE(typing.dialogs.Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Sources, ChainMembersSweepTest,
                         ::testing::Values(ParameterSource::Connected, ParameterSource::File),
                         [](const ::testing::TestParamInfo<ParameterSource>& info) {
                             return info.param == ParameterSource::File ? "File"
                                                                        : "ConnectedOffLine";
                         });

// On line, the drive gets the edited value only: the members keep what the drive holds, in the
// table as on the drive.
TEST(ChainMembersOnLineTest, MembersStayAsTheDriveHoldsThem) {
    testing::TypingWindow typing;
    const int head = typing.AddRow(Number("40512", "5.12", "10", 1, "N", {{27, "Lim"}, {28, "1"}}));
    const int member =
        typing.AddRow(Number("40513", "5.13", "10", 1, "N", {{27, "Lim"}, {28, "2"}, {29, "0,7"}}));
    ParameterTable& table = typing.Table(ParameterSource::Connected);
    for (int row : {head, member}) {
        table.SetCell(4, row, "1000,0");
        table.SetCell(8, row, "10000");
    }
    typing.Show(ParameterSource::Connected, true);
    typing.Enter(head, "100,0");
    EXPECT_EQ(table.Cell(4, head), "100,0");
    EXPECT_EQ(table.Cell(4, member), "1000,0");
    EXPECT_EQ(table.Cell(8, member), "10000");
    EXPECT_EQ(typing.window.PAR_SG2.Cell(4, member), "1000,0");
    ASSERT_EQ(typing.host.writes.size(), 1u);
    EXPECT_EQ(typing.host.writes[0].reference, 40512);
    EXPECT_EQ(typing.host.writes[0].value, "1000");
}

}  // namespace
}  // namespace pultrix
