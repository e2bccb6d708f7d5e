/*
 * Checks the register word codecs, fixed-decimal formatting, unit-prefix scaling and the bit, trip
 * and status texts against tables of worked cases. In the cases written as a base plus a mantissa,
 * bit 15 flags an exponent word, the next four bits hold a signed decimal exponent and the low
 * eleven bits a mantissa.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/text/NumberText.h"
#include "pultrix/description/ValueCodecs.h"

namespace pultrix {
namespace {

struct RegisterCase {
    double number;
    std::int32_t word;
};

TEST(FloatToRegister, WorkedExamplesAndBoundaries) {
    // From 20.47 to 2047 a number is held as 65536 plus itself rounded up (20.47 gives 65536 +
    // 21); others keep up to three digits rounded up under an exponent, so 20.46 is 205 under
    // 0xF800 and 2047e6 is 205 under 0xB800.
    const RegisterCase cases[] = {
        {1.5, 61590},         {12345, 36988},         {0.001234, 55420},
        {100, 65536 + 100},   {2048, 36885},          {0, 59392},
        {2047, 65536 + 2047}, {20.47, 65536 + 21},    {20.46, 0xF800 + 205},
        {0.15, 0xE800 + 150}, {2047e6, 0xB800 + 205}, {2.047e-7, 0x8000 + 8 * 2048 + 21},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FloatToRegister(c.number), c.word) << c.number;
    }
}

TEST(FloatToRegister, RefusesNumbersTheExponentCannotHold) {
    // Negative numbers, NaN, infinity, and numbers as large as 2.1e9 or as small as 1e-8 throw
    // std::out_of_range.
    for (double number : {-1.0, 2.1e9, 1e-8, double(NAN), double(INFINITY)}) {
        EXPECT_THROW(FloatToRegister(number), std::out_of_range) << number;
    }
}

struct WordCase {
    std::int32_t word;
    const char* text;
};

TEST(ExponentWordToText, WorkedExamplesAndBoundaries) {
    // Text uses a comma as its decimal point. A word with bit 15 clear reads as a plain integer, a
    // mantissa from 0x401 up reads as negative (0x8401 gives -1023), 0x400 stays 1024, and a zero
    // mantissa gives "0" whatever the exponent.
    const WordCase cases[] = {
        {61590, "1,50"},
        {36988, "12400"},
        {55420, "0,00124"},
        {33793, "-1023"},
        {65535, "-0,1"},
        {1234, "1234"},
        {65536 + 1500, "1500"},
        {65536, "65536"},
        {0x8400, "1024"},
        {0x8401, "-1023"},
        {0xE800, "0"},
        {0xB800, "0"},
        {36885, "2100"},
        {63693, "20,5"},
        {0xB800 + 205, "2050000000"},
        {0xC000 + 21, "0,00000021"},
        {0xC000 + 2047, "-0,00000001"},
        {0x8800 + 1, "10"},
        {0xF800 + 1500, "-54,8"},
        {0, "0"},
        {32767, "32767"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExponentWordToText(c.word), c.text) << c.word;
    }
}

TEST(ExponentWordToText, RoundTripKeepsTwoToThreeDigitsRoundedUp) {
    for (int exponent = -7; exponent <= 9; ++exponent) {
        for (double leading = 1.0; leading < 10.0; leading += 0.0137) {
            const double number = leading * std::pow(10.0, exponent);
            if (number < 2.047e-7 || number > 2.047e9) {
                continue;
            }
            const std::int32_t word = FloatToRegister(number);
            const double decoded = txt::StrToFloat(ExponentWordToText(word));
            // Never below the number, and at most one step of the last kept digit above it:
            // the step is 1 in the unscaled form, else a twentieth of the number at most.
            const double step = number >= 20.47 && number <= 2047 ? 1.0 : number / 20.0;
            EXPECT_GE(decoded, number * (1 - 1e-12)) << number;
            EXPECT_LT(decoded - number, step + number * 1e-12) << number;
        }
    }
}

// Gives the magnitude of a negative 11-bit mantissa, else 0; 0x87FE has mantissa 0x7FE, which is
// -2.
TEST(MantissaSign, NegativeMantissaOfFlaggedWordsOnly) {
    EXPECT_EQ(MantissaSign(0x8401), 1023);
    EXPECT_EQ(MantissaSign(0xFFFF), 1);
    EXPECT_EQ(MantissaSign(0x8400), 0);
    EXPECT_EQ(MantissaSign(0x07FF), 0);  // bit 15 clear: a plain integer
    EXPECT_EQ(MantissaSign(0x87FE), 2);
}

struct FixedCase {
    const char* text;
    std::int16_t decimals;
    const char* result;
};

TEST(FixedDecimalText, WorkedExamplesAndEdgeCases) {
    // Asking for more decimals pads with zeros and keeps leading zeros and a plus sign. Asking for
    // the same or fewer cuts toward zero and rewrites the integer part as a number, which drops
    // them. Text holding a letter comes back unchanged; empty text or a lone minus gives empty
    // text.
    const FixedCase cases[] = {
        {"12,5", 3, "12,500"},
        {"12,345", 2, "12,34"},
        {"-0,5", 1, "-0,5"},
        {"12", 0, "12"},
        {"-", 2, ""},
        {"12.", 1, "12,0"},
        {"E5", 1, "E5"},
        {"0A0B", 0, "0A0B"},
        {"007,5", 2, "007,50"},
        {"007,5", 1, "7,5"},
        {"-0,5", 0, "-0"},
        {"5", 6, "5,0"},
        {"5", 5, "5,00000"},
        {"12.7", 0, "12"},
        {"-12,7", 0, "-12"},
        {",5", 1, "0,5"},
        {"+7,25", 3, "+7,250"},
        {"+7,25", 1, "7,2"},
        {"3276,8", 1, "3276,8"},
        {"-1", 1, "-1,0"},
        {"", 2, ""},
        {"-,5", 2, "-0,50"},
        {"-,5", 1, "-0,5"},
        {"12,5", -1, "12"},
        {"A S trip", 2, "A S trip"},
        {"\xB5", 1, "\xB5"},  // a byte above 0x7F counts as a letter
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FixedDecimalText(c.text, c.decimals), c.result)
            << "'" << c.text << "' " << c.decimals;
    }
}

TEST(FixedDecimalText, MalformedIntegerPartIsAConversionError) {
    EXPECT_THROW(FixedDecimalText("1:2,5", 1), txt::EConvertError);
    EXPECT_THROW(FixedDecimalText("1-2", 0), txt::EConvertError);
    EXPECT_THROW(FixedDecimalText("99999999999999999999", 0), txt::EConvertError);
}

TEST(UnitPrefix, ScalesByExactPrefixAndRewritesTheNumber) {
    struct Case {
        const char* value;
        const char* prefix;
        const char* to;
        const char* from;
    };
    // The byte 0xB5, m, k and M multiply by 10^6, 10^3, 10^-3 and 10^-6 toward the prefix and
    // divide back from it; an empty, blank or upper-case K prefix only rewrites the number, so
    // "1,50" becomes "1,5".
    const Case cases[] = {
        {"1,5", "\xB5", "1500000", "1,5E-6"}, {"1,5", "m", "1500", "0,0015"},
        {"1500", "k", "1,5", "1500000"},      {"2,5", "M", "2,5E-6", "2500000"},
        {"1,50", "", "1,5", "1,5"},           {"1,50", " ", "1,5", "1,5"},
        {"1,5", "K", "1,5", "1,5"},           {"-3", "m", "-3000", "-0,003"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScaleToUnitPrefix(c.value, c.prefix), c.to) << c.value << " " << c.prefix;
        EXPECT_EQ(ScaleFromUnitPrefix(c.value, c.prefix), c.from) << c.value << " " << c.prefix;
    }
    EXPECT_THROW(ScaleToUnitPrefix("abc", "m"), txt::EConvertError);
}

TEST(BitsText, PositiveAndOrderedMasks) {
    struct Case {
        std::int16_t value;
        const char* mask;
        std::string text;
    };
    // There are 20 positions, each H or L for a masked bit and '-' otherwise. A positive mask runs
    // from bit 0 up; a negative one runs from its magnitude's highest bit down, so -10 on 0x0A
    // gives "H-H-".
    const Case cases[] = {
        {1, "7", "HLL" + std::string(17, '-')},
        {1, "-7", "LLH" + std::string(17, '-')},
        {1, "-6", "LL" + std::string(18, '-')},
        {-1, "983040", std::string(16, '-') + "HHHH"},  // bits 16-19 repeat bit 15
        {0x7FFF, "983040", std::string(16, '-') + "LLLL"},
        {5, "0", std::string(20, '-')},
        {0, "-16384", std::string(20, '-')},
        {0x2000, "-16383", "H" + std::string(13, 'L') + std::string(6, '-')},
        {0x0A, "-10", "H-H-" + std::string(16, '-')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BitsText(c.value, c.mask), c.text) << c.value << " " << c.mask;
    }
    EXPECT_THROW(BitsText(1, " "), txt::EConvertError);
}

TEST(TripText, IndexesCountAndMarks) {
    std::vector<std::string> unit1(64);
    for (int i = 0; i < 64; ++i) {
        unit1[i] = "trip" + std::to_string(i);
    }
    const std::vector<std::string> file{"file0"};
    TripTextLists lists{&file, &unit1, nullptr, nullptr, nullptr};

    // 0x8000 adds "A ", 0x4000 adds "S ", and a nonzero count in bits 11-13 adds the count plus
    // one (0x1805 gives " 4"). A source with no list, or an index with no text, leaves the text
    // empty; source -1 gives "".
    EXPECT_EQ(TripText(0xC0C5, 1, lists), "A S trip35");
    EXPECT_EQ(TripText(5, 1, lists), "trip5");
    EXPECT_EQ(TripText(63, 1, lists), "trip63");
    EXPECT_EQ(TripText(31 << 6, 1, lists), "trip63");
    EXPECT_EQ(TripText(0x1805, 1, lists), "trip5 4");  // count bits 011
    EXPECT_EQ(TripText(0x4000, 0, lists), "S file0");
    EXPECT_EQ(TripText(0x8000 | 0x3800 | 7, 0, lists), "A  8");  // index 7 has no text
    EXPECT_EQ(TripText(0xC805, 5, lists), "A S  2");
    EXPECT_EQ(TripText(0xC805, 2, lists), "A S  2");
    EXPECT_EQ(TripText(3, -1, lists), "");
}

TEST(StatusText, LetterEntriesAndSuffix) {
    const std::vector<std::string> connected{"Rem", "Key", "Com"};
    const std::vector<std::string> file{"F0", "F1", "F2", "F3", "F4", "F5", "F6", "F7"};
    const StatusTextLists lists{&file, &connected};

    // Bits 0-1 pick the letter A to D, bits 2-4 and 5-7 index two list entries, and bits 8-10 pick
    // the suffix. So 265 (0x109) gives B, Com, Rem and VL, while suffix codes 5 to 7 drop the
    // suffix and its slash.
    EXPECT_EQ(StatusText(265, 1, lists), "B/Com/Rem/VL");
    EXPECT_EQ(StatusText(0x0000, 1, lists), "A/Rem/Rem/--");
    EXPECT_EQ(StatusText(0x0223, 1, lists), "D/Rem/Key/SL");
    EXPECT_EQ(StatusText(0x0300, 0, lists), "A/F0/F0/CL");
    EXPECT_EQ(StatusText(0x0400 | (7 << 2) | (6 << 5), 0, lists), "A/F7/F6/TL");
    for (int code = 5; code <= 7; ++code) {
        EXPECT_EQ(StatusText(static_cast<std::uint16_t>(code << 8), 0, lists), "A/F0/F0") << code;
    }
    // Indexes beyond the list and unknown sources read as empty entries.
    EXPECT_EQ(StatusText(7 << 2, 1, lists), "A//Rem/--");
    EXPECT_EQ(StatusText(1, 2, lists), "B///--");
    // The high bits are not used.
    EXPECT_EQ(StatusText(0xF809, 1, lists), "B/Com/Rem/--");
}

}  // namespace
}  // namespace pultrix
