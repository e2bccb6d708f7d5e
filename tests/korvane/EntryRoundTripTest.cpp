// Every word of a 207x entry, for each type, factor and scaling, through the conversion the
// program uses: saved in a parameter-set file on disk and read back, then shown in the
// parameter editor's value field and typed back through the editor's commit. The word a file
// brings back is always the word saved. The word typed back is the one the editor's arithmetic
// gives (the value shown rounded to the type's places, halves away from zero; a typed value cut
// to the raw value toward zero; no raw value outside -32767..32767): an oracle in whole numbers
// says which for every word, and the table gives the figures, with the reason where a word does
// not come back.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "CnfWriter.h"
#include "DriveFixture.h"
#include "korvane/drive/EntryScaling.h"
#include "korvane/drive/ParaEditorValues.h"
#include "korvane/drive/TCfgInfo.h"

namespace {

using korvane::CfgEntry;
using korvane::TCfgInfo;
namespace cfg = korvane::cfg;

__extension__ typedef __int128 Wide;

constexpr int kLowestWord = -32768;
constexpr int kHighestWord = 32767;
constexpr int kEntries = 128;  // a file's entries: the variable addresses from 0B30 on

Wide PowerOfTen(int n) {
    Wide power = 1;
    for (int i = 0; i < n; ++i)
        power *= 10;
    return power;
}

// n / d rounded to the nearest whole number, halves away from zero.
Wide RoundedAway(Wide n, Wide d) {
    const bool negative = (n < 0) != (d < 0);
    const Wide magnitudeOfN = n < 0 ? -n : n;
    const Wide magnitudeOfD = d < 0 ? -d : d;
    const Wide magnitude = (magnitudeOfN * 2 + magnitudeOfD) / (2 * magnitudeOfD);
    return negative ? -magnitude : magnitude;
}

// k units of 10^-places as text: -7 at 3 places is "-0.007".
std::string UnitsText(Wide k, int places) {
    const Wide magnitude = k < 0 ? -k : k;
    std::string digits = std::to_string(static_cast<long long>(magnitude));
    if (places > 0) {
        if (static_cast<int>(digits.size()) <= places)
            digits.insert(0, static_cast<std::size_t>(places + 1) - digits.size(), '0');
        digits.insert(digits.size() - static_cast<std::size_t>(places), 1, '.');
    }
    return (k < 0 ? "-" : "") + digits;
}

// One entry type: its type letter, its factor as units x 10^-scale and its scaling.
struct EntryType {
    const char* name;
    char type;
    const char* factor;  // as the description writes it
    std::int64_t units;
    int scale;
    bool inverse;
    bool image;  // the factor as a binary image's 6-byte real gives it
    // The figures over the 65536 words: how many come back through the value field, how many come
    // back one step off or as another word, and how many the commit refuses.
    int identical;
    int stepOff;
    int another;
    int refused;
};

// What a failed check shows of a type: its name, letter and factor, and its figures.
void PrintTo(const EntryType& t, std::ostream* os) {
    *os << t.name << " (type '" << t.type << "', factor " << t.factor
        << (t.inverse ? " inverse" : "") << (t.image ? " from a binary image" : "") << "; "
        << t.identical << " identical, " << t.stepOff << " a step off, " << t.another
        << " another word, " << t.refused << " refused)";
}

// The value field's text of `word` and the word typed back, by the editor's arithmetic; no word
// where the commit refuses the text.
struct Expected {
    std::string shown;
    std::optional<int> typedBack;
};

Expected Oracle(const EntryType& t, int word) {
    const int places = t.type == 'f' ? 3 : 0;
    const Wide tenPlaces = PowerOfTen(places);
    const Wide tenScale = PowerOfTen(t.scale);
    const Wide f = t.units;
    Wide shown = 0;  // units of 10^-places
    if (!t.inverse)
        shown = RoundedAway(Wide{word} * f * tenPlaces, tenScale);
    else if (word != 0)
        shown = RoundedAway(f * tenPlaces, tenScale * word);
    Expected expected{UnitsText(shown, places), std::nullopt};
    if (t.type == 'b') {
        expected.typedBack = shown != 0 ? 255 : 0;
        return expected;
    }
    if (t.inverse && shown == 0)
        return expected;  // factor / 0
    // The typed value (whole for 'g', where places are 0) against the factor, toward zero.
    const Wide raw =
        t.inverse ? f * tenPlaces / (tenScale * shown) : shown * tenScale / (tenPlaces * f);
    if (raw >= -32767 && raw <= 32767)
        expected.typedBack = static_cast<int>(raw);
    return expected;
}

class EntryRoundTrip : public DriveTest {
  protected:
    void SetUp() override {
        DriveTest::SetUp();
        LoadLanguage();
        settings.Session.SelectFamilyOf(2075);
    }

    // A description of kEntries variables of type `t`, loaded as the editor loads it.
    TCfgInfo Describe(const EntryType& t) {
        TCfgInfo description(settings, &host);
        // Limits that let every word a write can send through: with inverse scaling the larger
        // raw value is the lower limit.
        const int low = t.inverse ? 32767 : -32767;
        const int high = t.inverse ? -32767 : 32767;
        if (t.image) {
            std::vector<CnfRecord> records;
            for (int i = 0; i < kEntries; ++i) {
                char address[8];
                std::snprintf(address, sizeof address, "%X", 0x0B30 + 2 * i);
                const double factor = std::strtod(t.factor, nullptr);
                // The limits' reals on the factor's steps give the raw limits.
                records.push_back({.address = address,
                                   .text = "Sweep",
                                   .unit = "u",
                                   .min = t.inverse ? factor / low : factor * low,
                                   .max = t.inverse ? factor / high : factor * high,
                                   .factor = factor,
                                   .inverse = t.inverse});
            }
            Write("sweep.cnf", CnfImage(records));
            EXPECT_EQ(description.LoadCnf(Path("sweep.cnf"), true), 0);
        } else {
            std::string text = "[Variable]\r\n";
            for (int i = 0; i < kEntries; ++i) {
                char key[8];
                std::snprintf(key, sizeof key, "%04X", 0x0B30 + 2 * i);
                text += std::string(key) + "=Sweep;0x" + key + ";u;" + std::to_string(low) + ";" +
                        std::to_string(high) + ";" + t.factor +
                        (t.inverse ? ";0x00050000;" : ";0x00010000;") + t.type + "\r\n";
            }
            Write("sweep.cfg", text);
            EXPECT_EQ(description.LoadCnf(Path("sweep.cfg"), true), 0);
        }
        return description;
    }
};

// The figures of each type over the 65536 words. -32768 is a word a file holds and brings back,
// but not one a write can send, so the commit refuses it everywhere but for a flag.
const EntryType kTypes[] = {
    // The steps of the factor have at most the three places shown: every word comes back.
    {"f_0_1", 'f', "0.100000", 1, 1, false, false, 65535, 0, 0, 1},
    {"f_0_01", 'f', "0.010000", 1, 2, false, false, 65535, 0, 0, 1},
    {"f_0_001", 'f', "0.001000", 1, 3, false, false, 65535, 0, 0, 1},
    {"f_0_5", 'f', "0.500000", 5, 1, false, false, 65535, 0, 0, 1},
    {"f_0_7", 'f', "0.700000", 7, 1, false, false, 65535, 0, 0, 1},
    {"f_2_5", 'f', "2.500000", 25, 1, false, false, 65535, 0, 0, 1},
    // The factor of a binary image's 6-byte real, whose decimal is 0.7.
    {"f_0_7_image", 'f', "0.7", 7, 1, false, true, 65535, 0, 0, 1},
    {"g_1", 'g', "1.000000", 1, 0, false, false, 65535, 0, 0, 1},
    {"g_2", 'g', "2.000000", 2, 0, false, false, 65535, 0, 0, 1},
    // As the editor computes, a word cannot come back where the value shown has fewer places
    // than the factor's steps: a value rounded down at its fourth place is typed back one step
    // lower (0.333333: 1 shows 0.333, which gives 0), steps of 0.0005 share the places shown, and
    // a whole-number type shows a factor's fractions as whole numbers (0.1: 15 shows 2, which
    // gives 20; the words from 32765 up and from -32765 down show 3277 and -3277, whose words no
    // write sends).
    {"f_0_333333", 'f', "0.333333", 333333, 6, false, false, 32909, 32626, 0, 1},
    {"f_0_0005", 'f', "0.000500", 5, 4, false, false, 32767, 32766, 0, 3},
    {"g_0_1", 'g', "0.100000", 1, 1, false, false, 6553, 13106, 45870, 7},
    // factor / word, shown to three places: a quotient rounded up types back a lower word, and
    // the small quotients of large words share their places; the word 0 shows 0, which no
    // inverse scaling takes (0.3: every word from 601 on shows 0.000).
    {"f_1000_inverse", 'f', "1000.000000", 1000, 0, true, false, 2876, 3778, 58881, 1},
    {"f_0_3_inverse", 'f', "0.300000", 3, 1, true, false, 56, 60, 1084, 64336},
    // A flag: 0 and 255 come back, any other value is typed back as 255.
    {"b_1", 'b', "1.000000", 1, 0, false, false, 2, 2, 65532, 0},
};

class EntryRoundTripOfType : public EntryRoundTrip,
                             public ::testing::WithParamInterface<EntryType> {};

TEST_P(EntryRoundTripOfType, EveryWordThroughAFileAndTheValueField) {
    const EntryType& t = GetParam();
    const TCfgInfo description = Describe(t);
    ASSERT_EQ(description.Count(), kEntries);
    int identical = 0;
    int stepOff = 0;
    int another = 0;
    int refused = 0;
    for (int first = kLowestWord; first <= kHighestWord; first += kEntries) {
        // As read from a drive and saved: every value changed.
        TCfgInfo saved(settings, &host);
        saved.entries = description.entries;
        for (int i = 0; i < kEntries; ++i) {
            saved.SetEntryRaw(i, first + i);
            saved.entries[static_cast<std::size_t>(i)].flags |= cfg::kChanged;
        }
        std::filesystem::remove(Path("sweep.par"));
        ASSERT_TRUE(saved.WriteParCommands(Path("sweep.par"), false));
        TCfgInfo restored(settings, &host);
        restored.entries = description.entries;
        ASSERT_TRUE(restored.ReadParCommands(Path("sweep.par")));
        for (int i = 0; i < kEntries; ++i) {
            const int word = first + i;
            CfgEntry entry = restored.entries[static_cast<std::size_t>(i)];
            ASSERT_EQ(korvane::EntryWord(entry), word) << "through the file";
            const Expected expected = Oracle(t, word);
            // What the list and the value field show (the field's own function for the first entry
            // of each file).
            const std::string shown = korvane::EntryValueText(entry);
            ASSERT_EQ(shown, expected.shown) << word;
            if (i == 0) {
                ASSERT_EQ(korvane::DescribeEntry207x(entry).value, shown);
                ASSERT_EQ(korvane::ListLine207x(entry), entry.key + "\tSweep\t" + shown + "\tu");
            }
            const txt::Refusable<std::string> taken = korvane::CommitEntry207x(entry, shown);
            const std::optional<int> typedBack =
                taken ? std::optional<int>(korvane::EntryWord(entry)) : std::nullopt;
            ASSERT_EQ(typedBack, expected.typedBack) << word << " shown " << shown;
            if (!typedBack)
                ++refused;
            else if (*typedBack == word)
                ++identical;
            else if (std::abs(*typedBack - word) == 1)
                ++stepOff;
            else
                ++another;
        }
    }
    EXPECT_EQ(identical, t.identical);
    EXPECT_EQ(stepOff, t.stepOff);
    EXPECT_EQ(another, t.another);
    EXPECT_EQ(refused, t.refused);
}

INSTANTIATE_TEST_SUITE_P(EveryType, EntryRoundTripOfType, ::testing::ValuesIn(kTypes),
                         [](const ::testing::TestParamInfo<EntryType>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
