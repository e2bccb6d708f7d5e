/*
 * Checks the two field pickers of description lines against tables of a line, a 1-based field
 * number and the expected text, naming both when a case fails.
 */
#include <gtest/gtest.h>

#include "pultrix/description/TextFields.h"

namespace {

using pultrix::CsvField;
using pultrix::ValueField;

// One case: a line, the 1-based field number asked for, and the text expected back.
struct FieldCase {
    const char* line;
    int n;
    const char* field;
};

TEST(CsvField, PicksFieldsAndReadsMissingOnesAsABlank) {
    // A field that is absent or empty, or asked for by a number of zero or less, reads as a single
    // blank; blanks inside a field are kept.
    const FieldCase cases[] = {
        {"a;bb;c", 1, "a"},  {"a;bb;c", 2, "bb"}, {"a;bb;c", 3, "c"}, {"a;bb;c", 4, " "},
        {"a;;c", 2, " "},    {"a;b;", 3, " "},    {"a;b;", 4, " "},   {"", 1, " "},
        {"", 5, " "},        {" x ;y", 1, " x "}, {"  ;y", 1, "  "},  {"abc", 1, "abc"},
        {"abc", 2, " "},     {";b", 1, " "},      {"a;bb;c", 0, " "}, {"a;bb;c", -1, " "},
        {"1.5;x", 1, "1.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CsvField(c.line, c.n), c.field) << "'" << c.line << "' field " << c.n;
}

TEST(CsvField, RemapsTheColumnsOfParameterDescriptionLines) {
    // Physical column k holds "pk".
    std::string line;
    for (int k = 1; k <= 36; ++k)
        line += "p" + std::to_string(k) + ";";
    // With the remap flag, logical 1 and 2 keep their columns, logical 3 to 17 move one column
    // right, 18 takes physical column 3, and logical 0 reads as a blank.
    const struct {
        int logical;
        int physical;
    } cases[] = {{1, 1},   {2, 2},   {3, 4},   {10, 11}, {17, 18}, {18, 3},
                 {19, 19}, {26, 26}, {34, 34}, {35, 35}, {0, 0}};
    for (const auto& c : cases) {
        const std::string expected = c.physical >= 1 ? "p" + std::to_string(c.physical) : " ";
        EXPECT_EQ(CsvField(line, c.logical, true), expected) << "logical " << c.logical;
    }
    // A line of four fields: logical 3 is its fourth field, logical 18 its third.
    EXPECT_EQ(CsvField("ref;menu;third;fourth", 3, true), "fourth");
    EXPECT_EQ(CsvField("ref;menu;third;fourth", 18, true), "third");
    EXPECT_EQ(CsvField("ref;menu;third;fourth", 4, true), " ");
}

// Splits at semicolon, colon, point and blank but not at a comma; two separators in a row leave an
// empty item that reads as a blank.
TEST(ValueField, SplitsAtSemicolonColonPointAndBlank) {
    const FieldCase cases[] = {
        {"12 34;56", 3, "56"}, {"12 34;56", 2, "34"}, {"1:2:3", 3, "3"}, {"12.75", 2, "75"},
        {"1  2", 2, " "},      {"1  2", 3, "2"},      {"1;2;", 3, " "},  {"", 1, " "},
        {"7", 2, " "},         {"a,b;c", 1, "a,b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValueField(c.line, c.n), c.field) << "'" << c.line << "' item " << c.n;
}

}  // namespace
