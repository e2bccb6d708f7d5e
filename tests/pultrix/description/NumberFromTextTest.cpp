/*
 * Tests NumberFromText, which turns description-file text into a 32-bit integer: a comma fraction
 * is cut toward zero, some non-numbers give 0, malformed numbers throw txt::EConvertError naming
 * the text, and text starting with C is decoded with CodedNumberMask. A German locale does not
 * change how the decimal comma is read.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/text/ConvertError.h"
#include "platform/text/NumberText.h"
#include "pultrix/description/CodedNumberMask.h"
#include "pultrix/description/NumberFromText.h"

namespace {

using pultrix::NumberFromText;

TEST(NumberFromText, ReadsPlainDecimalAndOtherTexts) {
    // Zero for empty or blank text and for letters, a point or a small exponent such as 1,5E3;
    // fractions are cut toward zero, so -0,9 gives 0 and -2147483648,9 the minimum int.
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"", 0},
        {" ", 0},
        {"15", 15},
        {" 15", 15},
        {"+15", 15},
        {"-3", -3},
        {"12,7", 12},
        {"-12,7", -12},
        {"0,9", 0},
        {"-0,9", 0},
        {" 12,5 ", 12},
        {"1,5E3", 0},
        {"abc", 0},
        {"12abc", 0},
        {"x,5", 0},
        {"c123", 0},
        {"V2.23", 0},
        {"1.5", 0},
        {"1E3,5", 0},
        {"2147483647", 2147483647},
        {"-2147483648,9", -2147483647 - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberFromText(c.text), c.value) << "'" << c.text << "'";
}

TEST(NumberFromText, MalformedNumbersRaiseTheConversionError) {
    // Trailing or inner spaces fail; a malformed comma number reports a floating point error, one
    // too large an integer error quoting its integer part, and a C text quotes only what follows
    // the C.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"  ", "'  ' is not a valid integer value"},
        {"15 ", "'15 ' is not a valid integer value"},
        {"1 5", "'1 5' is not a valid integer value"},
        {"-", "'-' is not a valid integer value"},
        {"5-", "'5-' is not a valid integer value"},
        {"1,2,3", "'1,2,3' is not a valid floating point value"},
        {"12,5abc", "'12,5abc' is not a valid floating point value"},
        {"C", "'' is not a valid integer value"},
        {"Cx1", "'x1' is not a valid integer value"},
        {"C12 ", "'12 ' is not a valid integer value"},
        {"C12,5", "'12,5' is not a valid integer value"},
        {"2147483648", "'2147483648' is not a valid integer value"},
        {"3000000000,5", "'3000000000' is not a valid integer value"},
        {"1,5E300", "'1,5E300' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        try {
            NumberFromText(c.text);
            // Reached only when no exception was thrown, so a text that parses silently fails the
            // test.
            ADD_FAILURE() << "no error for '" << c.text << "'";
        } catch (const txt::EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(NumberFromText, CodedNumbersDecodeWithTheMask) {
    const std::int32_t mask = pultrix::CodedNumberMask();
    for (std::int32_t address : {0, 1, 40001, 40105, 65535, 70000}) {
        // XOR is its own inverse, so coding each address with the mask must decode back; 70000
        // also has bits above the low 16.
        const std::string coded = "C" + txt::IntToStr(address ^ mask);
        EXPECT_EQ(NumberFromText(coded), address) << coded;
    }
    // Only the low 16 bits are changed.
    EXPECT_EQ(NumberFromText("C0"), mask);
    EXPECT_EQ(NumberFromText("C65536") ^ 65536, mask);
    // The fixture files code register 40105 as "C50837" with the default mask.
    EXPECT_EQ(pultrix::kDefaultCodedNumberMask, 0x5A3C);
    // 40105 is 0x9CA9, and 0x9CA9 XOR 0x5A3C is 0xC695, which is 50837.
    EXPECT_EQ(NumberFromText("C50837"), 40105);
}

TEST(NumberFromText, IgnoresAGermanLocale) {
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // If this fails the locale was never changed, so leaving before the restore is harmless.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    EXPECT_EQ(NumberFromText("-12,7"), -12);
    EXPECT_EQ(NumberFromText("1,50"), 1);
    EXPECT_EQ(NumberFromText(" 15"), 15);
    EXPECT_EQ(NumberFromText("1.5"), 0);
    std::setlocale(LC_ALL, previous.c_str());
}

}  // namespace
