// The one gate every path that sends a value passes: a typed value, a value saved in a parameter
// file and a value the export sends are held to what the row's reading shows of the registers.
// The registers sent show the value given within its step and inside its range, the register
// that shows it exactly where one does; otherwise the value is refused with what the drive would
// show.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pultrix/description/RowCodec.h"
#include "pultrix/parameters/RowFormOf.h"
#include "pultrix/parameters/TransferRequests.h"
#include "tests/pultrix/parameters/DescriptionLine.h"

namespace pultrix {
namespace {

using Words = std::vector<std::uint16_t>;

// A number row at 40101, menu 1.01, with `fields` besides the ones every row has.
RowForm FormOf(std::map<int, std::string> fields) {
    std::map<int, std::string> line = {{1, "40101"}, {2, "1.01"}, {3, "0"}, {4, "1"}, {23, "N"}};
    for (const auto& [n, text] : fields)
        line[n] = text;
    line[5] = line.contains(25) ? line[25] : "1";
    return RowFormOfLine(testing::DescriptionLine(line), "*English;Value", {"INV", "5000"});
}

// Two registers read as exponent words, combined into one 32-bit number.
const RowForm& WideExponent() {
    static const RowForm form = FormOf({{12, "1"}, {13, "W"}, {20, "E"}, {25, "2"}});
    return form;
}
const RowForm& GainSeven() {
    static const RowForm form = FormOf({{12, "7"}, {20, "N"}, {21, "1"}});
    return form;
}
const RowForm& GainSevenParts() {
    static const RowForm form = FormOf({{12, "7"}, {20, "N"}, {21, "1"}, {24, ":"}, {25, "2"}});
    return form;
}
const RowForm& Exponent(const char* decimals) {
    static std::map<std::string, RowForm> forms;
    if (!forms.contains(decimals))
        forms.emplace(decimals, FormOf({{12, "1"}, {20, "E"}, {21, decimals}}));
    return forms.at(decimals);
}
const RowForm& HighRange() {
    static const RowForm form = FormOf({{12, "1"}, {17, "Y"}});
    return form;
}

// A typed number (as the editor holds it, cut to the row's decimals) inside the row's range: the
// registers sent and what they show, or the start of the refusal.
TEST(ValueGateTest, ATypedNumberIsSentAsRegistersThatShowIt) {
    struct Case {
        const RowForm& form;
        std::string typed;
        ValueRange range;
        std::optional<Words> sent;
        std::string shownOrRefusal;
    };
    const ValueRange wideRange{"0", "99999999"};
    const Case cases[] = {
        // A wide number of exponent words: the words whose numbers make it, or none.
        {WideExponent(), "5", wideRange, Words{0, 5}, "5"},
        {WideExponent(), "32767", wideRange, Words{0, 32767}, "32767"},
        {WideExponent(), "65536", wideRange, Words{1, 0}, "65536"},
        {WideExponent(), "40000", wideRange, Words{0, 0x8000 + 2 * 2048 + 400}, "40000"},
        {WideExponent(), "100000000", {}, Words{1525, 0x8000 + 2 * 2048 + 576}, "100000000"},
        {WideExponent(), "-1", {}, Words{0, 0x87FF}, "-1"},
        {WideExponent(), "65535", wideRange, Words{1, 0x87FF}, "65535"},
        // -404 x 65536 + 266 x 10^5, and 7813 x 65536 less 512 x 10^6: no two words of numbers
        // nearer to them make these.
        {WideExponent(), "123456", wideRange, Words{0x8000 + 2048 - 404, 0x8000 + 5 * 2048 + 266},
         "123456"},
        {WideExponent(), "32768", wideRange, Words{7813, 0x8000 + 6 * 2048 + 2048 - 512}, "32768"},
        {WideExponent(), "99999999", wideRange, std::nullopt,
         "The value 99999999 of 1.01 would show 99942400: no two registers of it show that "
         "value"},
        // A gain of 7 shown with one decimal: the register that shows the text, else the step
        // below it.
        {GainSeven(), "0,1", {}, Words{1}, "0,1"},
        {GainSeven(), "-0,1", {}, Words{65535}, "-0,1"},
        {GainSeven(), "0,3", {}, Words{2}, "0,2"},
        {GainSeven(), "1,0", {}, Words{7}, "1,0"},
        // An exponent word: a plain word shows a whole number exactly; else the word of the
        // nearest value on its step, the encoder's rounded up where it lies inside the range.
        {Exponent("3"), "19699", {}, Words{19699}, "19699,000"},
        {Exponent("2"), "12345,67", {}, Words{12345}, "12345,00"},
        {Exponent("2"), "1,5", {}, Words{0xF096}, "1,50"},
        {Exponent("2"), "123456", {}, Words{0x8000 + 3 * 2048 + 124}, "124000,00"},
        {Exponent("2"),
         "99999999",
         {"0", "99999999"},
         Words{0x8000 + 5 * 2048 + 999},
         "99900000,00"},
        {Exponent("2"), "99999999", {}, Words{0x8000 + 6 * 2048 + 100}, "100000000,00"},
        // The high range: above 32768 in hundreds; 32768 itself is held below the mark.
        {HighRange(), "32769", {}, Words{32768}, "32768"},
        {HighRange(), "40050", {}, Words{33168}, "40000"},
        {HighRange(), "3276700", {}, Words{65535}, "3276700"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const txt::Refusable<Words> sent = TypedRegisters(c.form, c.typed, c.range);
        if (!c.sent) {
            ASSERT_FALSE(sent) << ReadRow(c.form, *sent).shown;
            EXPECT_TRUE(sent.Why().reason.starts_with(c.shownOrRefusal)) << sent.Why().reason;
            continue;
        }
        ASSERT_TRUE(sent) << sent.Why().reason;
        EXPECT_EQ(*sent, *c.sent);
        EXPECT_EQ(ReadRow(c.form, *sent).shown, c.shownOrRefusal);
    }
}

// Typed parts: each part takes the register that shows it.
TEST(ValueGateTest, TypedPartsAreSentAsRegistersThatShowThem) {
    const txt::Refusable<Words> sent = TypedPartRegisters(GainSevenParts(), {"0,1", "7,0"});
    ASSERT_TRUE(sent) << sent.Why().reason;
    EXPECT_EQ(*sent, (Words{1, 7}));
    EXPECT_EQ(ReadRow(GainSevenParts(), *sent).shown, "0,1:7,0");
}

// A text saved beside registers is taken only where, typed, it is sent as registers that show
// what those show; so a text other registers show exactly, or one the registers' words show only
// by another rule, is refused by name.
TEST(ValueGateTest, ASavedTextIsTakenOnlyWhereItIsSentAsItsRegisters) {
    struct Case {
        const RowForm& form;
        Words registers;
        std::string saved;
        std::optional<std::string> shown;  // nothing: refused
    };
    const Case cases[] = {
        {WideExponent(), {0x87FF, 0}, "-65536", "-65536"},
        {WideExponent(), {0x87FF, 0}, "-655360", std::nullopt},
        {WideExponent(), {0, 0}, "0", "0"},
        {WideExponent(), {0, 0}, "-1", std::nullopt},
        {WideExponent(), {0, 40000}, "-960000", "-960000"},  // what an earlier build wrote
        {GainSevenParts(), {0, 7}, "0,1:7,0", std::nullopt},
        {GainSevenParts(), {0, 7}, "0:7", "0,0:7,0"},
        {GainSeven(), {0}, "0,1", std::nullopt},
        {GainSeven(), {2}, "0,3", "0,2"},  // within the step
        {Exponent("3"), {0x8000 + 2 * 2048 + 197}, "19699,000", std::nullopt},
        {Exponent("3"), {0x8000 + 2 * 2048 + 197}, "19700", "19700,000"},
        {Exponent("2"), {12345}, "12345,67", "12345,00"},
        {Exponent("2"), {0x8000 + 2 * 2048 + 124}, "12345,67", std::nullopt},
        {FormOf({{12, "10"}, {21, "1"}}), {102}, "10,20", "10,2"},
        {FormOf({{12, "10"}, {21, "1"}}), {102}, "10,24", "10,2"},
    };
    for (const Case& c : cases) {
        const std::string format = ReadRow(c.form, c.registers).format;
        SCOPED_TRACE(c.saved + " beside " + format);
        const txt::Refusable<RowReading> saved = SavedValue(c.form, format, c.saved);
        if (!c.shown) {
            ASSERT_FALSE(saved) << saved->shown;
            const std::string& reason = saved.Why().reason;
            EXPECT_TRUE(reason.starts_with("The value \"" + format + "\" of 1.01 shows \"" +
                                           ReadRow(c.form, c.registers).shown + "\""))
                << reason;
            EXPECT_TRUE(reason.ends_with("not its saved text \"" + c.saved + "\"")) << reason;
            continue;
        }
        ASSERT_TRUE(saved) << saved.Why().reason;
        EXPECT_EQ(saved->shown, *c.shown);
        EXPECT_EQ(FormatRegisters(c.form, saved->format), c.registers);
    }
}

// The export sends a value's registers only where they show the value the table shows beside
// them; a blank shown text gives none to hold them to.
TEST(ValueGateTest, TheExportSendsOnlyRegistersThatShowTheTablesValue) {
    ParameterSourceData source;
    source.descriptions.lines = {"[PARAMETER SETS]",
                                 testing::DescriptionLine({{1, "40101"},
                                                           {2, "1.01"},
                                                           {3, "0"},
                                                           {4, "1"},
                                                           {5, "1"},
                                                           {12, "7"},
                                                           {20, "N"},
                                                           {21, "1"},
                                                           {23, "N"},
                                                           {25, "1"}}),
                                 "*English;Slip"};
    source.table.SetRowCount(2);
    source.table.SetCell(0, 1, " 1.01");
    source.table.SetCell(8, 1, "0");
    for (const auto& [shown, sent] : std::map<std::string, std::string>{
             {"0,0", "0;"}, {"-0", "0;"}, {"", "0;"}, {"0,1", "-;"}}) {
        source.table.SetCell(4, 1, shown);
        const ExportData data = ExportDataText(source, {40101, 1, "1.01"}, 0, 0);
        ASSERT_TRUE(data.complete);
        EXPECT_EQ(data.text, sent) << shown;
        if (sent == "-;") {
            ASSERT_EQ(data.refused.size(), 1u);
            EXPECT_EQ(data.refused[0].reason, "The value \"0,1\" of 1.01 would show \"0,0\"");
        }
    }
}

}  // namespace
}  // namespace pultrix
