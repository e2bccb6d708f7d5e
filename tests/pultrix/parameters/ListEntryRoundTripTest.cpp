// Every entry of every list form: the register the commit writes for an entry reads back as that
// entry's text, and is the word the description's formats give it, read alike by the drive's
// reading of a special value (by the magnitude of a negative mantissa, and field 3 for a word
// whose low 12 bits are 0 where the list starts there). A special value's every register reads
// without fault, a word of a magnitude beyond any text as the number it is.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/text/NumberText.h"
#include "pultrix/description/RowCodec.h"
#include "pultrix/parameters/RowFormOf.h"
#include "tests/pultrix/parameters/DescriptionLine.h"

namespace pultrix {
namespace {

// A language line whose list text at field k is "Tk", from field 3 to `lastField`.
std::string TextsUpTo(int lastField) {
    std::string line = "*English;Limit";
    for (int k = 3; k <= lastField; ++k)
        line += ";T" + std::to_string(k);
    return line;
}

// The drive's reading of a special value, written from the register format: a negative
// mantissa m names the text of field |m| + 3; with the list from field 3, a word whose low 12
// bits are 0 names field 3; any other word names no text.
std::optional<int> DriveTextField(std::uint16_t word, bool fromField3) {
    const int mantissa = word & 2047;
    if ((word & 0x8000) != 0 && mantissa > 1024)
        return 2048 - mantissa + 3;
    if (fromField3 && (word & 0x0FFF) == 0)
        return 3;
    return std::nullopt;
}

struct ListForm {
    const char* name;
    std::map<int, std::string> fields;  // besides menu, kind and minimum
    int entries;
    std::int64_t lowest;
};

TEST(ListEntryRoundTripTest, EveryEntryIsWrittenAsTheRegisterThatReadsAsIt) {
    const std::vector<ListForm> forms = {
        {"special value", {{15, "Y"}}, 1023, 0},
        {"special value, E", {{15, "Y"}, {12, "1"}, {20, "E"}}, 1023, 0},
        {"special value from field 3", {{15, "Y"}, {16, "Y"}}, 1024, 0},
        {"special value from field 3, E", {{15, "Y"}, {16, "Y"}, {12, "1"}, {20, "E"}}, 1024, 0},
        {"list", {}, 300, 0},
        {"list with field 16", {{16, "Y"}}, 300, 0},
        {"list from 1", {}, 300, 1},
        {"list from -5", {}, 300, -5},
        {"list from 1, E", {{12, "1"}, {20, "E"}}, 300, 1},
    };
    for (const ListForm& f : forms) {
        SCOPED_TRACE(f.name);
        std::map<int, std::string> fields = f.fields;
        fields[2] = "3.05";
        fields[3] = std::to_string(f.entries);
        fields[6] = std::to_string(f.lowest);
        const bool special = fields.count(15) > 0;
        const bool fromField3 = !special || fields.count(16) > 0;
        const std::string texts = TextsUpTo(f.entries + 4);
        const RowForm form =
            RowFormOfLine(testing::DescriptionLine(fields), texts, FormContext{"INV", "-"});
        ASSERT_EQ(form.firstEntryField, fromField3 ? 3 : 4);
        for (int entry = 0; entry < f.entries; ++entry) {
            const int field = form.firstEntryField + entry;
            const std::string text = "T" + std::to_string(field);
            const txt::Refusable<std::uint16_t> word = EntryRegister(form, entry);
            ASSERT_TRUE(word) << entry << ": " << word.Why().reason;
            ASSERT_EQ(ReadRow(form, std::vector<std::uint16_t>{*word}).shown, text) << entry;
            if (!special) {
                ASSERT_EQ(*word, static_cast<std::uint16_t>((f.lowest + entry) & 0xFFFF));
                continue;
            }
            // 0 for field 3, the exponent word of -(field - 3) after it: 34815 for field 4.
            ASSERT_EQ(*word, field == 3 ? 0 : 34815 - (field - 4)) << entry;
            ASSERT_EQ(DriveTextField(*word, fromField3), field) << entry;
        }
    }
}

// A special value's list reaches as far as the exponent word's mantissa (-1023); a list's entry
// whose value lies above its highest, or beyond a register, reads as no entry: both refused.
TEST(ListEntryRoundTripTest, AnEntryNoRegisterReadsAsIsRefused) {
    const RowForm special = RowFormOfLine(
        testing::DescriptionLine({{2, "3.05"}, {3, "1024"}, {15, "Y"}}), TextsUpTo(1030), {});
    EXPECT_TRUE(EntryRegister(special, 1022));
    EXPECT_EQ(EntryRegister(special, 1023).Why().reason,
              "No register of 3.05 reads as its entry \"T1027\"");
    const RowForm list = RowFormOfLine(testing::DescriptionLine({{2, "3.06"}, {3, "3"}, {6, "2"}}),
                                       TextsUpTo(6), {});
    EXPECT_EQ(*EntryRegister(list, 1), 3);
    EXPECT_EQ(EntryRegister(list, 2).Why().reason, "No register of 3.06 reads as its entry \"T5\"");
    const RowForm far = RowFormOfLine(
        testing::DescriptionLine({{2, "3.07"}, {3, "70001"}, {6, "70000"}}), TextsUpTo(4), {});
    EXPECT_FALSE(EntryRegister(far, 0));
    EXPECT_FALSE(EntryRegister(list, -1));
}

// Every register of a special value reads; a word whose magnitude lies beyond any field a line
// can have names no text and shows the number it is (0xBC01 is -1023 x 10^7).
TEST(ListEntryRoundTripTest, ASpecialValueBeyondEveryTextShowsItsNumber) {
    const RowForm form = RowFormOfLine(
        testing::DescriptionLine({{2, "3.05"}, {3, "2"}, {15, "Y"}, {12, "1"}, {20, "E"}}),
        "*English;Limit;Off;Auto;Max", {});
    for (std::int32_t w = 0; w < 65536; ++w) {
        const auto word = static_cast<std::uint16_t>(w);
        const std::string shown = ReadRow(form, std::vector<std::uint16_t>{word}).shown;
        const std::optional<std::string> text = SpecialValueText(form, word);
        ASSERT_EQ(text.has_value(),
                  shown == "Off" || shown == "Auto" || shown == "Max" || shown == " ")
            << w << " " << shown;
    }
    EXPECT_EQ(SpecialValueText(form, 0xBC01), std::nullopt);
    EXPECT_EQ(ReadRow(form, std::vector<std::uint16_t>{0xBC01}).shown, "-10230000000");
    // 10^6 times the mantissa still names a field, one beyond the line: a blank.
    EXPECT_EQ(SpecialValueText(form, 0xB401), " ");
}

}  // namespace
}  // namespace pultrix
