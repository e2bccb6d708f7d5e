// Every word of a 207x entry, for each type, factor and scaling, through the conversion the
// program uses: saved in a parameter-set file on disk and read back, then shown in the
// parameter editor's value field and typed back through the editor's commit. The word a file
// brings back is always the word saved. The word typed back shows the text typed (the value shown
// rounded to the type's places, halves away from zero): of the words a write sends that show it,
// the step of the typed value toward zero, or the one nearest to it; no raw value outside
// -32767..32767. An oracle in whole numbers says which for every word, and the table gives the
// figures, with the reason where a word does not come back as itself. Values across a word's edges
// then reach the simulated drive through the field and a transfer, and come back by a fresh read.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "CnfWriter.h"
#include "DriveFixture.h"
#include "ModelComThread.h"
#include "korvane/drive/EntryScaling.h"
#include "korvane/drive/ParaEditorValues.h"
#include "korvane/drive/ParameterTransfer.h"
#include "korvane/drive/TCfgInfo.h"
#include "korvane/drive/TQLT.h"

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

// What the value field shows of every word of a type, in units of 10^-places, and the run of
// neighbouring words that show the same.
class ShownWords {
  public:
    explicit ShownWords(const EntryType& t) : t_(t), places_(t.type == 'f' ? 3 : 0) {
        for (int word = kLowestWord; word <= kHighestWord; ++word)
            units_.push_back(Units(word));
        runStart_.resize(units_.size());
        runEnd_.resize(units_.size());
        for (std::size_t i = 0; i < units_.size(); ++i)
            runStart_[i] = i > 0 && SameRun(i - 1, i) ? runStart_[i - 1] : i;
        for (std::size_t i = units_.size(); i-- > 0;)
            runEnd_[i] = i + 1 < units_.size() && SameRun(i, i + 1) ? runEnd_[i + 1] : i;
    }
    int Places() const { return places_; }
    // The shown value of `word` in units of 10^-places: the exact value rounded, halves away
    // from zero.
    Wide Units(int word) const {
        const Wide tenPlaces = PowerOfTen(places_);
        const Wide tenScale = PowerOfTen(t_.scale);
        if (!t_.inverse)
            return RoundedAway(Wide{word} * t_.units * tenPlaces, tenScale);
        return word == 0 ? 0 : RoundedAway(t_.units * tenPlaces, tenScale * word);
    }
    Wide Of(int word) const { return units_[Index(word)]; }
    // The words next to `word` that show what it shows (not the word 0 with inverse scaling,
    // whose 0 is a rule of its own), within what a write sends.
    std::pair<int, int> Run(int word) const {
        return {std::max(-32767, Word(runStart_[Index(word)])),
                std::min(32767, Word(runEnd_[Index(word)]))};
    }

  private:
    static std::size_t Index(int word) { return static_cast<std::size_t>(word - kLowestWord); }
    static int Word(std::size_t index) { return static_cast<int>(index) + kLowestWord; }
    bool SameRun(std::size_t a, std::size_t b) const {
        if (t_.inverse && (Word(a) == 0 || Word(b) == 0))
            return false;
        return units_[a] == units_[b];
    }

    const EntryType& t_;
    int places_;
    std::vector<Wide> units_;
    std::vector<std::size_t> runStart_;
    std::vector<std::size_t> runEnd_;
};

// The word typed back for the shown value of `word`: a word a write sends that shows it exactly,
// the typed value's step (toward zero) where that one does, else the nearest to it.
Expected Oracle(const EntryType& t, const ShownWords& words, int word) {
    const int places = words.Places();
    const Wide tenPlaces = PowerOfTen(places);
    const Wide tenScale = PowerOfTen(t.scale);
    const Wide f = t.units;
    const Wide shown = words.Of(word);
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
    const auto [first, last] = words.Run(word);
    if (first <= last)
        expected.typedBack = static_cast<int>(std::clamp<Wide>(raw, first, last));
    else if (raw >= -32767 && raw <= 32767)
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
    // Every word shows a value of its own, which types back to it: 0.333 is the word 1, though
    // the step below it is the word 0.
    {"f_0_333333", 'f', "0.333333", 333333, 6, false, false, 65535, 0, 0, 1},
    // A value shown with fewer places than the factor's steps is shared by several words: it is
    // typed back as the one of them nearest to the step below the typed value, which shows the
    // same (0.0005: 1 shows 0.001, the word 2; a whole-number type of 0.1: 15 shows 2, the word
    // 20; 32767 and -32768 show 3277 and -3277, the words 32767 and -32767 a write sends where
    // the step is 32770).
    {"f_0_0005", 'f', "0.000500", 5, 4, false, false, 32769, 32767, 0, 0},
    {"g_0_1", 'g', "0.100000", 1, 1, false, false, 6555, 13109, 45872, 0},
    // factor / word, shown to three places: the small quotients of large words share their
    // places (166.667 is the word 6 again, where the step is 5); the word 0 shows 0, which no
    // inverse scaling takes (0.3: every word from 601 on shows 0.000).
    {"f_1000_inverse", 'f', "1000.000000", 1000, 0, true, false, 3938, 2716, 58881, 1},
    {"f_0_3_inverse", 'f', "0.300000", 3, 1, true, false, 68, 48, 1084, 64336},
    // A flag: 0 and 255 come back, any other value is typed back as 255.
    {"b_1", 'b', "1.000000", 1, 0, false, false, 2, 2, 65532, 0},
};

class EntryRoundTripOfType : public EntryRoundTrip,
                             public ::testing::WithParamInterface<EntryType> {};

TEST_P(EntryRoundTripOfType, EveryWordThroughAFileAndTheValueField) {
    const EntryType& t = GetParam();
    const TCfgInfo description = Describe(t);
    ASSERT_EQ(description.Count(), kEntries);
    const ShownWords words(t);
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
            const Expected expected = Oracle(t, words, word);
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
            if (taken && t.type != 'b') {
                ASSERT_EQ(*taken, shown) << word;
            }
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

// A number as a fraction of whole numbers, its denominator above 0.
struct Ratio {
    Wide num;
    Wide den;
};

int Compare(const Ratio& a, const Ratio& b) {
    const Wide left = a.num * b.den;
    const Wide right = b.num * a.den;
    return left < right ? -1 : left > right ? 1 : 0;
}

Ratio Minus(const Ratio& a, const Ratio& b) {
    return {a.num * b.den - b.num * a.den, a.den * b.den};
}

Ratio Magnitude(const Ratio& a) {
    return {a.num < 0 ? -a.num : a.num, a.den};
}

// A decimal text ("-12.375") as a fraction.
Ratio RatioOf(const std::string& text) {
    Ratio value{0, 1};
    std::size_t at = text[0] == '-' ? 1 : 0;
    bool fraction = false;
    for (; at < text.size(); ++at) {
        if (text[at] == '.') {
            fraction = true;
            continue;
        }
        value.num = value.num * 10 + (text[at] - '0');
        if (fraction)
            value.den *= 10;
    }
    if (text[0] == '-')
        value.num = -value.num;
    return value;
}

// The exact value of a word of a type: word x factor, or factor / word with inverse scaling
// (the word 0 stands for 0).
Ratio ExactValue(const EntryType& t, int word) {
    const Wide tenScale = PowerOfTen(t.scale);
    if (!t.inverse)
        return {Wide{word} * t.units, tenScale};
    if (word == 0)
        return {0, 1};
    return word > 0 ? Ratio{t.units, tenScale * word} : Ratio{-t.units, -tenScale * word};
}

// The step of the factor at `word` toward `value`: how far the value of the next word that way
// lies from the value of `word` (at the last word that way, the step before it).
Ratio StepToward(const EntryType& t, int word, const Ratio& value) {
    const Ratio at = ExactValue(t, word);
    const int side = Compare(value, at);
    Ratio step{0, 1};
    for (const int next : {word - 1, word + 1}) {
        if (next < kLowestWord || next > kHighestWord || (t.inverse && next == 0))
            continue;
        const Ratio there = ExactValue(t, next);
        const Ratio apart = Magnitude(Minus(there, at));
        if (Compare(there, at) == side)
            return apart;
        step = apart;
    }
    return step;
}

// Values across a word's edges for a type, as they are typed: the whole numbers around the
// word's 16 bits, the shown values of the highest words a write sends, a value beyond them, and
// values between two steps of the factor.
std::vector<std::string> EdgeTexts(const EntryType& t, const ShownWords& words) {
    std::vector<std::string> texts = {"0",     "1",     "-1",     "32767", "32768",
                                      "65535", "65536", "-32768", "-65536"};
    const int places = words.Places();
    for (const int word : {32767, -32767})
        texts.push_back(UnitsText(words.Units(word), places));
    if (!t.inverse) {
        for (const int word : {32768, -32768})
            texts.push_back(UnitsText(Wide{word} * t.units, t.scale));
        for (const int k : {0, 1, 7, 99, 32766, -1, -8, -32767})
            texts.push_back(UnitsText((2 * Wide{k} + 1) * t.units * 5, t.scale + 1));
    } else {
        // Twice the largest value, and the value of a word of 2^16 (nearer 0 than any word's).
        texts.push_back(UnitsText(2 * t.units, t.scale));
        texts.push_back(UnitsText(-2 * t.units, t.scale));
        Wide fivePower = 1;
        for (int i = 0; i < 16; ++i)
            fivePower *= 5;
        texts.push_back(UnitsText(t.units * fivePower, t.scale + 16));
        for (const int k : {1, 2, 3, 7, 100, 1000, -3})
            texts.push_back(UnitsText((words.Units(k) + words.Units(k + 1)) * 5, places + 1));
    }
    return texts;
}

// The editor's value field and the simulated 207x drive in the same process, with its write
// log, on the virtual clock.
class EntryDriveRoundTrip : public EntryRoundTrip, public ::testing::WithParamInterface<EntryType> {
  protected:
    void SetUp() override {
        EntryRoundTrip::SetUp();
        settings.Session.Choose(1, 2075);
        drive_.SetWriteLog([this](const std::string& line) { writes_.push_back(line); });
        qlt_ = std::make_unique<korvane::TQLT>(
            settings, &LoadLanguage(), std::make_unique<ModelComThread>(drive_, loop), loop, &host);
    }
    void TearDown() override {
        qlt_.reset();
        EntryRoundTrip::TearDown();
    }

    sim207x::Drive207x drive_;
    std::vector<std::string> writes_;
    std::unique_ptr<korvane::TQLT> qlt_;
};

// Values across a word's edges typed into the value field of an entry of each type, committed and
// written to the drive: the drive's log holds the one word written and its store, and a fresh read
// shows what the field showed. That is the typed value itself where a word the entry takes shows
// it, else the value of a word within one step of it (for a whole-number type, within the whole
// number its field holds); a flag takes 255 for any value but 0. A value no word the entry takes
// comes within a step of is refused, and the drive gets nothing. (The factor / 0 of inverse
// scaling is refused by rule: its word 0 stands for 0 and is no step of any typed value.)
TEST_P(EntryDriveRoundTrip, ValuesAcrossTheWordsEdgesReachTheDriveAsTheFieldShowsThem) {
    const EntryType& t = GetParam();
    const TCfgInfo description = Describe(t);
    const ShownWords words(t);
    const int places = words.Places();
    const Ratio unit{1, PowerOfTen(places)};
    for (const std::string& text : EdgeTexts(t, words)) {
        SCOPED_TRACE(text);
        TCfgInfo set(settings, &host);
        set.entries = {description.entries[0]};
        CfgEntry& entry = set.entries[0];
        // A word no write sends: every word written is logged.
        drive_.SetWord(0x0B30, kLowestWord);
        const txt::Refusable<std::string> shown = korvane::CommitEntry207x(entry, text);
        if (shown)
            entry.flags |= cfg::kChanged;
        writes_.clear();
        ASSERT_EQ(korvane::WriteParameterSet(*qlt_, nullptr, false, set), 0);
        const Ratio typed = RatioOf(text);
        if (!shown) {
            EXPECT_TRUE(writes_.empty());
            if (t.inverse && typed.num == 0)
                continue;
            for (int word = -32767; word <= 32767; ++word) {
                if (t.inverse && word == 0)
                    continue;
                ASSERT_GE(Compare(Magnitude(Minus(ExactValue(t, word), typed)),
                                  StepToward(t, word, typed)),
                          0)
                    << "refused, but within a step of the word " << word;
            }
            continue;
        }
        const int word = static_cast<int>(korvane::EntryWord(entry));
        ASSERT_EQ(writes_, (std::vector<std::string>{"word 0B30 " + std::to_string(word),
                                                     "eeprom variables"}));
        TCfgInfo fresh(settings, &host);
        fresh.entries = {description.entries[0]};
        ASSERT_EQ(korvane::ReadParameterSet(*qlt_, nullptr, fresh), 0);
        EXPECT_EQ(korvane::EntryValueText(fresh.entries[0]), *shown);
        if (t.type == 'b') {
            EXPECT_EQ(word, typed.num == 0 ? 0 : 255);
            continue;
        }
        bool someWordShowsIt = false;
        for (int w = -32767; w <= 32767 && !someWordShowsIt; ++w)
            someWordShowsIt =
                !(t.inverse && w == 0) && Compare({words.Of(w), PowerOfTen(places)}, typed) == 0;
        if (someWordShowsIt) {
            EXPECT_EQ(Compare(RatioOf(*shown), typed), 0) << "a word shows " << text;
        } else {
            Ratio step = StepToward(t, word, typed);
            if (t.type == 'g' && Compare(unit, step) > 0)
                step = unit;
            EXPECT_LT(Compare(Magnitude(Minus(ExactValue(t, word), typed)), step), 0)
                << "the word " << word << " shows " << *shown;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryType, EntryDriveRoundTrip, ::testing::ValuesIn(kTypes),
                         [](const ::testing::TestParamInfo<EntryType>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
