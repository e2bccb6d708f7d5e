/*
 * Checks the txt number texts against fixed cases: reading integers and floats with optional
 * leading blanks and a sign, a comma as the decimal mark, refusal with EConvertError's exact
 * message, writing floats with fifteen significant digits, and writing integers. The last test
 * switches the whole process to a German locale and expects the same texts, so the conversions
 * must not follow the C locale; it sets the previous locale back at its end.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "platform/text/ExactDecimal.h"
#include "platform/text/NumberText.h"

namespace {

using txt::EConvertError;

struct IntCase {
    const char* text;
    std::int32_t value;
};

// Each text must give the same value through the throwing StrToInt and through TryStrToInt. The
// cases reach both ends of int32, so "-2147483648" must give the smallest int32, although its
// magnitude is no int32.
TEST(StrToInt, ReadsBlanksSignAndDigits) {
    const IntCase cases[] = {
        {"15", 15},
        {" 15", 15},
        {"   +15", 15},
        {"-3", -3},
        {"0", 0},
        {"-0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(txt::StrToInt(c.text), c.value) << "'" << c.text << "'";
        EXPECT_EQ(txt::TryStrToInt(c.text), c.value) << "'" << c.text << "'";
    }
}

// Only spaces count as leading blanks, so "\t1" is refused, and trailing blanks are refused for
// integers. One past either end of int32 fails, as do a lone sign, hex, a decimal mark and a
// thousands comma. The message quotes the text as given, also when it is empty.
TEST(StrToInt, RejectsWithTheOldMessage) {
    const char* cases[] = {
        "",    " ",   "  ",  "15 ",        "1 5",         "+",
        "-",   "+-1", "1-",  "12a",        "0x10",        "$10",
        "1,5", "1.5", "\t1", "2147483648", "-2147483649", "99999999999999999999"};
    for (const char* text : cases) {
        EXPECT_EQ(txt::TryStrToInt(text), std::nullopt) << "'" << text << "'";
        try {
            txt::StrToInt(text);
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

// Digits may be missing on one side of the comma, and for floats blanks may also follow the text
// (" +3 "). An underflow such as 1E-400 reads as 0, while an overflow (1e999 below) is refused.
// value_or(-1) cannot pass by chance, since no case expects -1.
TEST(StrToFloat, ReadsCommaDecimals) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12,7", 12.7},   {"-12,7", -12.7}, {"0,9", 0.9},    {",5", 0.5},
        {"5,", 5.0},      {" +3 ", 3.0},    {"1E3", 1000.0}, {"1,5e-2", 0.015},
        {"-2,5E+1", -25}, {"0", 0.0},       {"1E-400", 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(txt::StrToFloat(c.text), c.value) << "'" << c.text << "'";
        EXPECT_DOUBLE_EQ(txt::TryStrToFloat(c.text).value_or(-1), c.value) << "'" << c.text << "'";
    }
}

// A point as the decimal mark is refused, like a second comma, an exponent without digits, an
// exponent without a mantissa and a doubled sign.
TEST(StrToFloat, RejectsWithTheOldMessage) {
    const char* cases[] = {"",   " ",   ",",  "-",   "1.5",   "1,2,3", "1 2",
                           "1E", "1E+", "E5", "abc", "1e999", "--1"};
    for (const char* text : cases) {
        EXPECT_EQ(txt::TryStrToFloat(text), std::nullopt) << "'" << text << "'";
        try {
            txt::StrToFloat(text);
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(text) + "' is not a valid floating point value");
        }
    }
}

// At most 15 significant digits with a comma, so 0.1 + 0.2 gives 0,3 and 2/3 ends in 7. An
// exponent with E, no plus sign and no leading zeros is used from 1E15 up and below 0,0001: 0,0001
// stays fixed, but 0,00001 becomes 1E-5. -0 loses its sign, and infinities and NaN are written in
// capitals.
TEST(FloatToStr, GeneralFormatWithFifteenDigits) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0, "1"},
        {-12.5, "-12,5"},
        {0.1, "0,1"},
        {0.1 + 0.2, "0,3"},  // 15 digits hide the binary noise
        {1.0 / 3.0, "0,333333333333333"},
        {2.0 / 3.0, "0,666666666666667"},
        {123456789012345.0, "123456789012345"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E15"},
        {1.5e20, "1,5E20"},
        {0.0001, "0,0001"},
        {0.00012, "0,00012"},
        {0.00001, "1E-5"},
        {-2.5e-7, "-2,5E-7"},
        {100.0, "100"},
        {1234.5678, "1234,5678"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
        {std::nan(""), "NAN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(txt::FloatToStr(c.value), c.text) << c.value;
}

TEST(IntToStr, WritesDecimal) {
    EXPECT_EQ(txt::IntToStr(0), "0");
    EXPECT_EQ(txt::IntToStr(-42), "-42");
    // The magnitude of the int64 minimum fits in no int64, yet it must be written in full.
    EXPECT_EQ(txt::IntToStr(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

TEST(NumberTexts, IgnoreAGermanLocale) {
    // Copied into a string before the next setlocale call, which may overwrite the text that the
    // returned pointer names.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the de_DE.UTF-8 locale must be installed (locales package, locale-gen)";
    EXPECT_EQ(txt::FloatToStr(1234.5), "1234,5");
    EXPECT_EQ(txt::FloatToStr(1.5e20), "1,5E20");
    EXPECT_DOUBLE_EQ(txt::StrToFloat("12,75"), 12.75);
    EXPECT_THROW(txt::StrToFloat("12.75"), EConvertError);
    EXPECT_EQ(txt::StrToInt(" -17"), -17);
    EXPECT_EQ(txt::IntToStr(1234567), "1234567");
    // The exact decimals: results of more digits than one double operation holds are rounded
    // through a text, which the locale's reader would cut at its '.'.
    const txt::ExactDecimal eighteenDigits{123456789012345678, 17};
    // {digits, places}, as {125, 1} for 12,5 below shows: this is 1.23456789012345678. Its 18
    // digits are more than a double holds exactly, so it rounds to 1.2345678901234568 as a double
    // and to 1.2345679f as a float.
    EXPECT_EQ(txt::NearestDouble(eighteenDigits), 1.2345678901234568);
    EXPECT_EQ(txt::NearestFloat(eighteenDigits), 1.2345679f);
    // 1 / 1.23456789012345678 is about 0.8100000074, and its nearest float is 0.81f.
    EXPECT_EQ(txt::NearestFloatOfQuotient(txt::ExactDecimal{1, 0}, eighteenDigits), 0.81f);
    // 0.1f is not exactly 0.1 in binary, yet it must still give {1, 1}.
    EXPECT_EQ(txt::ShortestDecimalOf(0.1f), (txt::ExactDecimal{1, 1}));
    EXPECT_EQ(txt::ReadDecimal("12,5")->value, (txt::ExactDecimal{125, 1}));
    EXPECT_EQ(txt::FixedText(txt::ExactDecimal{125, 1}, 3), "12,500");
    // Reached even when an EXPECT above fails, since EXPECT does not return. If the ASSERT failed,
    // setlocale had returned null and the locale was never changed.
    std::setlocale(LC_ALL, previous.c_str());
}

}  // namespace
