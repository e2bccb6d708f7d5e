// Format values written by hand, read by the one rule the export, the on-line write and a
// parameter file share (FormatRegisters, SavedValue): what each row form takes, and what
// it refuses rather than reading another value into it.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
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

// A ':' list saved on a number whose own separator is ':' reads as register words (six or twelve
// of them last first, as earlier versions saved them, and in the order they stand, as a list is
// written by hand) and as typed parts: the reading whose registers show the text saved beside it
// is taken; where no reading shows it, or several do with other registers, the value is refused
// by name, also when the parts give no registers at all (six parts its signed registers cannot
// hold).
TEST(FormatValueReadingTest, ASavedListIsTakenOnlyAsTheReadingThatShowsItsSavedText) {
    const RowForm six = FormOf({{12, "1000"}, {20, "S_Int"}, {21, "3"}, {24, ":"}, {25, "6"}});
    const RowForm two = FormOf({{12, "100"}, {20, "U_Int"}, {21, "1"}, {24, ":"}, {25, "2"}});
    struct Case {
        const RowForm& form;
        const char* format;
        const char* shown;
        std::optional<Words> registers;  // nothing: refused
    };
    const Case cases[] = {
        // Six register words in either order beside their text.
        {six, "572:948:953:507:227:200", "0,572:0,948:0,953:0,507:227,000:200,000",
         Words{572, 948, 953, 507, 227, 200}},
        {six, "200:227:507:953:948:572", "0,572:0,948:0,953:0,507:227,000:200,000",
         Words{572, 948, 953, 507, 227, 200}},
        {six, "572:948:953:507:227:200", " 0,572:0,948:0,953:0,507:227:200,0",
         Words{572, 948, 953, 507, 227, 200}},
        // Both orders of a list that reads the same either way are the same registers.
        {six, "1:2:3:3:2:1", "0,001:0,002:0,003:0,003:2,000:1,000", Words{1, 2, 3, 3, 2, 1}},
        {two, "5:7", "0,0:0,0", Words{5, 7}},
        {two, "5:7", "5,0:7,0", Words{500, 700}},
        {two, "5:7", "1,0:2,0", std::nullopt},
        {two, "5:7", " 5,00:7,00 ", Words{500, 700}},  // the same value, written otherwise
        {two, "0:0", "0,0:0,0", Words{0, 0}},          // both readings are the same registers
        {two, "0:0", "0", std::nullopt},               // a text that is no value of the row
    };
    for (const Case& c : cases) {
        const txt::Refusable<RowReading> saved = SavedValue(c.form, c.format, c.shown);
        if (!c.registers) {
            ASSERT_FALSE(saved) << c.format << " beside " << c.shown;
            EXPECT_NE(saved.Why().reason.find("not its saved text \"" + std::string(c.shown)),
                      std::string::npos)
                << saved.Why().reason;
            continue;
        }
        ASSERT_TRUE(saved) << saved.Why().reason;
        EXPECT_EQ(FormatRegisters(c.form, saved->format), c.registers)
            << c.format << " beside " << c.shown;
    }
    EXPECT_EQ(SavedValue(six, "572:948:953:507:227:200", "0,572:0,948:0,953:0,507:0,227:0,200")
                  .Why()
                  .reason,
              "The value \"572:948:953:507:227:200\" of 1.01 shows "
              "\"0,200:0,227:0,507:0,953:948,000:572,000\" as register words last first and "
              "\"0,572:0,948:0,953:0,507:227,000:200,000\" as register words in order, not its "
              "saved text \"0,572:0,948:0,953:0,507:0,227:0,200\"");
}

// The old program kept an exponent value of 20,47 to 2047 as the encoder's unscaled form, 65536
// and the whole number, and wrote its low 16 bits: such a format value of an exponent row is that
// register; on any other row, and beyond that form, it holds no register value.
TEST(FormatValueReadingTest, AnExponentWordInTheEncodersUnscaledFormIsItsRegister) {
    const RowForm exponent = FormOf({{12, "1"}, {20, "E"}});
    const RowForm plain = FormOf({{12, "1"}, {20, "N"}});
    const std::pair<const char*, std::optional<Words>> cases[] = {
        {"65636", Words{100}},    {"65557", Words{21}},      {"67583", Words{2047}},
        {"65536", std::nullopt},  {"67584", std::nullopt},   {"98304", std::nullopt},
        {" 65636", std::nullopt}, {"65636.5", std::nullopt}, {"100", Words{100}},
    };
    for (const auto& [text, words] : cases)
        EXPECT_EQ(FormatRegisters(exponent, text), words) << text;
    EXPECT_EQ(FormatRegisters(plain, "65636"), std::nullopt);
    EXPECT_EQ(WireText(exponent, "65636", "100")->text, "100;");
}

// A saved text beside registers is held to what they show. On a shifted list (9.13, logical 16
// "Y") earlier builds read a special value whose low 12 bits are 0 as the first text and saved it
// beside the register: that text opens to the register, shown as this build reads it, and no
// other text does, nor that text beside the same word of a list that is not shifted. A text that is
// a number only by its leading part is refused, never read as that number (9.02 holds 10,2).
TEST(FormatValueReadingTest, ASavedTextIsTakenOnlyWhereItShowsItsRegisters) {
    const FormContext context{"INV", "5000"};
    const RowForm shifted =
        RowFormOfLine("40913;9.13;1;2;1;1;0;65535;10;10;10;10;1;;;Y;Y;;;E;0;;N;;1;N",
                      "*English;Fault;F3;F4", context);
    const RowForm unshifted =
        RowFormOfLine("40913;9.13;1;2;1;1;0;65535;10;10;10;10;1;;;Y;N;;;E;0;;N;;1;N",
                      "*English;Fault;F3;F4", context);
    const RowForm tenths =
        RowFormOfLine("40902;9.02;1;0;1;x;-3276,7;3276,8;10,2;;;;10;;;;;;;N;1;;N;;1;N",
                      "*English;Tenths", context);
    struct Case {
        const RowForm& form;
        std::uint16_t word;
        const char* shown;
        bool taken;
    };
    const Case cases[] = {
        {shifted, 4096, "F3", true},    {shifted, 28672, "F3", true},
        {shifted, 12288, " F3 ", true}, {shifted, 4096, "F4", false},
        {shifted, 4097, "F3", false},   {unshifted, 4096, "F3", false},
        {tenths, 102, "10,20", true},   {tenths, 102, " 10,2 ", true},
        {tenths, 102, "10,2.", false},  {tenths, 102, "10,2x", false},
        {tenths, 102, "10,2 5", false},
    };
    for (const Case& c : cases) {
        const RowReading registers = ReadRow(c.form, Words{c.word});
        const txt::Refusable<RowReading> saved = SavedValue(c.form, registers.format, c.shown);
        EXPECT_EQ(static_cast<bool>(saved), c.taken) << c.word << " beside " << c.shown << ": "
                                                     << (saved ? saved->shown : saved.Why().reason);
        if (c.taken && saved) {
            EXPECT_EQ(saved->shown, registers.shown) << c.word << " beside " << c.shown;
            EXPECT_EQ(FormatRegisters(c.form, saved->format), Words{c.word});
        }
    }
}

}  // namespace
}  // namespace pultrix
