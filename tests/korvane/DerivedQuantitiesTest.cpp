// The formula curves and the input/output status line, on words given by a table.
#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "korvane/curves/DerivedQuantities.h"

namespace {

using korvane::Tini_struct;

// Word table keyed by address that answers reads through Reader() and records each address read,
// in order. Reading the address named by failing returns 0 and leaves the value untouched; every
// other read returns 2.
struct Words {
    std::map<std::string, std::int32_t> values;
    std::vector<std::string> read;
    std::string failing;
    // The lambda captures this, so the Words object must outlive every call of the reader.
    // values[address] inserts 0 for an address missing from the table, so unknown words read as 0.
    korvane::CurveReader Reader() {
        return [this](const std::string& address, std::int32_t* value) {
            read.push_back(address);
            if (address == failing)
                return 0;
            *value = values[address];
            return 2;
        };
    }
};

// Names the curve's five inputs a to e, so each case's word table can key its words by these
// letters.
Tini_struct Formula(const char* name) {
    Tini_struct curve;
    curve.Formula = name;
    curve.Address = "a";
    curve.Input2 = "b";
    curve.Input3 = "c";
    curve.Input4 = "d";
    curve.Input5 = "e";
    return curve;
}

// Each case gives a formula, its words, and the expected status and value. 1 means computed; -1
// comes from a divisor of 0 or an unknown formula name.
TEST(DerivedQuantities, FormulasComputeWithWrappingAndGuardedDivisions) {
    const korvane::ScalingWords s{2075, 1000, 2000, 50, 3};
    const struct {
        const char* formula;
        std::map<std::string, std::int32_t> words;
        int status;
        std::int32_t value;
    } cases[] = {
        {"funcn", {{"a", 300}, {"b", 2}}, 1, 300000},
        {"funcUM", {{"a", 1}, {"b", 32768}, {"c", 400}}, 1, 40},
        {"funcUM", {{"a", 0xFF00}, {"b", 32768}, {"c", 400}}, 1, 0},
        {"funcIM", {{"a", 1}, {"b", 3000}, {"c", 4000}}, 1, 608},
        {"funcUDC", {{"a", 32764}}, 1, 1000},
        {"funcUDC", {{"a", -1}}, 1, 131087},
        {"funcid", {{"a", 1}, {"b", 2317}}, 1, 2000},
        {"funcid", {{"a", 1}, {"b", -2317}}, 1, 16530},
        {"funciq", {{"a", -2317}}, 1, -2000},
        {"funcfr", {{"a", 6}}, 1, 1000},
        {"funcfs", {{"a", 6}}, 1, 1000},
        {"funcPW", {{"a", 327680}, {"b", 100}, {"c", 2317}}, 1, 27},
        {"funcML", {{"a", 0}, {"b", 5}, {"c", 1}, {"d", 1}, {"e", 1}}, 1, 0},
        {"funcML", {{"a", 300}, {"b", 2}, {"c", 327680}, {"d", 100}, {"e", 2317}}, 1, 0},
        {"funcML", {{"a", 3}, {"b", 2}, {"c", 3276800}, {"d", 1000}, {"e", 23170}}, 1, 64300},
        // A product beyond 32 bits keeps its low bits.
        {"funcfr", {{"a", INT_MAX}}, 1, -166},
        // Divisors of 0 give -1 with the value 0, never a trap.
        {"funcn", {{"a", 300}, {"b", 0}}, -1, 0},
        {"nofunc", {}, -1, 0},
    };
    // A fresh Words per case keeps one case's words and reads out of the next. value starts at 0
    // each time, so the -1 cases check that 0 is written or left.
    for (const auto& c : cases) {
        Words words{c.words};
        std::int32_t value = 0;
        EXPECT_EQ(
            korvane::ComputeDerivedQuantities(Formula(c.formula), true, s, words.Reader(), &value),
            c.status)
            << c.formula;
        EXPECT_EQ(value, c.value) << c.formula << " " << words.values["a"];
    }
}

TEST(DerivedQuantities, ReadsFollowTheFormulaAndFailuresMarkTheResult) {
    const korvane::ScalingWords s{2075, 1000, 2000, 50, 3};
    // funcIM on the word -256 still returns 1 but gives 0, and reads only a, so the later words
    // are never fetched.
    Words invalid{{{"a", -256}}};
    std::int32_t value = 7;
    EXPECT_EQ(
        korvane::ComputeDerivedQuantities(Formula("funcIM"), true, s, invalid.Reader(), &value), 1);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(invalid.read, std::vector<std::string>{"a"});

    // A failing read of b makes the result -1, yet c is still read afterwards.
    Words failing{{{"a", 1}, {"b", 1}, {"c", 1}}, {}, "b"};
    EXPECT_EQ(
        korvane::ComputeDerivedQuantities(Formula("funcPW"), true, s, failing.Reader(), &value),
        -1);
    EXPECT_EQ(failing.read, (std::vector<std::string>{"a", "b", "c"}));

    // Another series, another drive type, or divisors of 0 in the scaling words.
    Words none;
    // With the flag false, or drive type 2076 instead of 2075, the result is -1 before any word is
    // read, as none.read shows.
    EXPECT_EQ(korvane::ComputeDerivedQuantities(Formula("funcn"), false, s, none.Reader(), &value),
              -1);
    EXPECT_EQ(korvane::ComputeDerivedQuantities(Formula("funcn"), true, {2076, 1, 1, 1, 1},
                                                none.Reader(), &value),
              -1);
    EXPECT_TRUE(none.read.empty());
    Words words{{{"a", 5}}};
    // A 0 in the second scaling word stops funciq, and a 0 in the last one stops funcfs, each with
    // -1.
    EXPECT_EQ(korvane::ComputeDerivedQuantities(Formula("funciq"), true, {2075, 0, 1, 1, 1},
                                                words.Reader(), &value),
              -1);
    EXPECT_EQ(korvane::ComputeDerivedQuantities(Formula("funcfs"), true, {2075, 1, 1, 1, 0},
                                                words.Reader(), &value),
              -1);
}

// Per the test name, inputs are shown inverted and outputs as they are. The 73 characters start
// with a 34-character header line ending in a newline; the digit rows are checked at offsets 37
// and 57.
TEST(DerivedQuantities, StatusLineShowsInputsInvertedAndOutputsAsTheyAre) {
    const std::string text = korvane::IoStatusText(0x84, 0x05, 0x81);
    ASSERT_EQ(text.size(), 73u);
    EXPECT_EQ(text.substr(0, 34), " ISP E012345678   BB  A012345679 \n");
    EXPECT_EQ(text.substr(34, 3), "   ");
    EXPECT_EQ(text.substr(37, 15), "  0   010111111");
    EXPECT_EQ(text.substr(57, 15), "  1   100000010");
    // ReadIoStatus gives an empty string when one of its three reads fails, here the read of
    // 0x19c.
    Words words{{{"0xE004", 0}, {"0xE30A", 0}, {"0x19c", 0}}, {}, "0x19c"};
    EXPECT_EQ(korvane::ReadIoStatus(words.Reader()), "");
}

}  // namespace
