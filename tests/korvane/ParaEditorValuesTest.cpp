// The parameter editor's value rules: typed values accepted or refused by their limits on both
// model series, the list lines, the detail fields and the motor model's take-over.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#include "DriveChoice.h"
#include "korvane/drive/ParaEditorValues.h"
#include "korvane/drive/VariableNames.h"

namespace {

using korvane::CfgEntry;
using korvane::TCfgInfo;
using korvane::TypedNumber;
namespace cfg = korvane::cfg;

// What the value edit shows after a commit; nothing when the value was refused.
std::optional<std::string> Shown(const txt::Refusable<std::string>& committed) {
    return committed ? std::optional<std::string>(*committed) : std::nullopt;
}

CfgEntry Entry207x(char type, float factor, float min, float max, std::uint32_t flags = 0) {
    CfgEntry e;
    e.key = "F3";
    e.text = "Ramp";
    e.unit = "s";
    e.type = type;
    e.factor = factor;
    e.min = TypedNumber::Float(min);
    e.max = TypedNumber::Float(max);
    e.flags = cfg::kShown | flags;
    e.raw = 7;
    e.value = TypedNumber::Float(3.5f);
    return e;
}

// A typed value is cut to the word toward zero and then shown as that word's value, which is what
// the drive holds once it is sent: a value between two steps of the factor shows the step.
TEST(ParaEditorValues, TypedValuesOf207xEntriesAreScaledToRawAndShownAsTheirWord) {
    const struct {
        const char* name;
        CfgEntry entry;
        const char* typed;
        std::optional<std::string> shown;
        int raw;
    } cases[] = {
        {"flag, any non-zero", Entry207x('b', 1, 0, 255), "7", "255", 255},
        {"flag, zero", Entry207x('b', 1, 0, 255), "0", "0", 0},
        {"scaled, on a step", Entry207x('f', 0.5f, 0, 200), "12.5", "12.500", 25},
        {"scaled, between two steps", Entry207x('f', 0.5f, 0, 200), "12.3", "12.000", 24},
        {"factor 10, between two steps", Entry207x('f', 10, 0, 1000), "25", "20.000", 2},
        {"factor 16, below its first step", Entry207x('f', 16, 0, 1000), "15", "0.000", 0},
        {"whole factor 3, between two steps", Entry207x('g', 3, 0, 1000), "7", "6", 2},
        {"scaled, above", Entry207x('f', 0.5f, 0, 200), "150", std::nullopt, 7},
        {"scaled, not a number", Entry207x('f', 0.5f, 0, 200), "x1", std::nullopt, 7},
        {"scaled, infinite", Entry207x('f', 0.5f, 0, 200), "inf", std::nullopt, 7},
        // The reader's hexadecimal form is no decimal value: refused, not read as 16.
        {"scaled, hexadecimal", Entry207x('f', 0.5f, 0, 200), "0x10", std::nullopt, 7},
        {"scaled, leading number", Entry207x('f', 0.5f, 0, 200), " 1.23e1s", "12.000", 24},
        {"factor 0", Entry207x('f', 0.0f, 0, 200), "1", std::nullopt, 7},
        {"inverse, inside", Entry207x('f', 1000, 200, 20, cfg::kInverse), "10", "10.000", 100},
        {"inverse, between two words", Entry207x('f', 1000, 400, 20, cfg::kInverse), "3", "3.003",
         333},
        {"inverse, outside", Entry207x('f', 1000, 200, 20, cfg::kInverse), "2", std::nullopt, 7},
        {"inverse, zero", Entry207x('f', 1000, 200, 20, cfg::kInverse), "0", std::nullopt, 7},
        {"whole, truncated", Entry207x('g', 1, -100, 100), "12.7", "12", 12},
        {"whole, negative", Entry207x('g', 1, -100, 100), "-5", "-5", 0xFFFB},
        {"beyond 16 bits", Entry207x('g', 1, -100000, 100000), "70000", std::nullopt, 7},
        {"unknown type", Entry207x('x', 1, 0, 100), "5", std::nullopt, 7},
    };
    for (const auto& c : cases) {
        CfgEntry entry = c.entry;
        const float before = entry.value.AsFloat();
        EXPECT_EQ(Shown(korvane::CommitEntry207x(entry, c.typed)), c.shown) << c.name;
        EXPECT_EQ(entry.raw, c.raw) << c.name;
        if (c.shown) {
            // The value held and the list's text are the word's, as read back from the drive.
            EXPECT_EQ(entry.value.AsFloat(),
                      korvane::EntryScaling::Of(entry).Value(korvane::EntryWord(entry)))
                << c.name;
            EXPECT_EQ(korvane::EntryValueText(entry), *c.shown) << c.name;
        } else
            EXPECT_FLOAT_EQ(entry.value.AsFloat(), before) << c.name;
    }
}

// A limit typed in the description editor is the raw value it stands for, strictly inside the
// 16-bit range a write can send; a text whose digits beyond the 18th decide is refused as such,
// as a typed value is.
TEST(ParaEditorValues, TypedLimitsAreRawValuesAndTellWhereTheFurtherDigitsDecide) {
    // 1000 / 333.333... lies on either side of 3 between the text's two ends.
    const std::string decided = "333.33333333333333333333";
    CfgEntry inverse = Entry207x('f', 1000, 200, 1, cfg::kInverse);
    const txt::Refusable<std::string> value = korvane::CommitEntry207x(inverse, decided);
    ASSERT_FALSE(value);
    EXPECT_EQ(value.Why().kind, txt::RefusalKind::FurtherDigitsDecide);
    EXPECT_EQ(inverse.raw, 7);

    const korvane::EntryScaling whole('g', 1, txt::ExactDecimalOf(1), false);
    const korvane::EntryScaling tenth('f', 0.1f, txt::ExactDecimal{1, 1}, false);
    const korvane::EntryScaling inverted = korvane::EntryScaling::Of(inverse);
    constexpr auto kPlain = txt::RefusalKind::Plain;
    constexpr auto kDecide = txt::RefusalKind::FurtherDigitsDecide;
    const struct {
        const korvane::EntryScaling& scaling;
        char type;
        bool inverse;
        const char* typed;
        std::optional<int> raw;
        txt::RefusalKind kind;  // of a refused limit
    } cases[] = {
        {whole, 'g', false, "32766", 32766, kPlain},
        {whole, 'g', false, "-32766", -32766, kPlain},
        {whole, 'g', false, "32767", std::nullopt, kPlain},
        {whole, 'g', false, "-32767", std::nullopt, kPlain},
        {whole, 'g', false, "12abc", 12, kPlain},
        {whole, 'g', false, "x7", std::nullopt, kPlain},
        {whole, 'g', false, "", std::nullopt, kPlain},
        {tenth, 'f', false, "50", 500, kPlain},
        {tenth, 'f', false, "4000", std::nullopt, kPlain},
        {inverted, 'f', true, "0", 0, kPlain},
        {inverted, 'f', true, "10", 100, kPlain},
        {inverted, 'f', true, decided.c_str(), std::nullopt, kDecide},
    };
    for (const auto& c : cases) {
        const txt::Refusable<int> limit =
            korvane::TypedLimit207x(c.scaling, c.type, c.inverse, c.typed);
        EXPECT_EQ(limit ? std::optional<int>(*limit) : std::nullopt, c.raw) << c.typed;
        if (!limit) {
            EXPECT_EQ(limit.Why().kind, c.kind) << c.typed;
        }
    }
}

// A 208x set: "LIM" (an int 50), "SPD" whose lower limit is the value of "LIM", a float and a
// flag.
TCfgInfo Set208x(korvane::TSystemSettings& settings) {
    TCfgInfo set(settings);
    CfgEntry lim;
    lim.key = "LIM";
    lim.type = 'g';
    lim.value = TypedNumber::Int(50);
    lim.min = TypedNumber::Int(0);
    lim.max = TypedNumber::Int(1000);
    CfgEntry spd = lim;
    spd.key = "SPD";
    spd.flags = cfg::kMinNamesVariable | cfg::kReferenceResolved;
    spd.min = TypedNumber::Int(0);  // the index of "LIM"
    spd.minResolved = true;
    spd.max = TypedNumber::Int(500);
    spd.value = TypedNumber::Int(100);
    CfgEntry gain;
    gain.key = "GAIN";
    gain.type = 'f';
    gain.min = TypedNumber::Float(0.5f);
    gain.max = TypedNumber::Float(2.0f);
    gain.value = TypedNumber::Float(1.0f);
    CfgEntry on;
    on.key = "ON";
    on.type = 'b';
    set.entries = {lim, spd, gain, on};
    return set;
}

TEST(ParaEditorValues, TypedValuesOf208xEntriesFollowTheirTypedLimits) {
    const struct {
        const char* name;
        int index;
        const char* typed;
        std::optional<std::string> shown;
    } cases[] = {
        {"int inside", 1, "60", "60"},
        {"int below the referenced limit", 1, "40", std::nullopt},
        {"int above", 1, "501", std::nullopt},
        {"int beyond int", 1, "99999999999", std::nullopt},
        {"int not a number", 1, "abc", std::nullopt},
        {"float inside", 2, "1,5", "1.000"},  // "1" is the number before the comma
        {"float exact limit", 2, "2.0", "2.000"},
        {"float above", 2, "2.5", std::nullopt},
        {"float not finite", 2, "nan", std::nullopt},
        {"flag non-zero", 3, "-3", "1"},
        {"flag zero", 3, "0", "0"},
    };
    for (const auto& c : cases) {
        korvane::TSystemSettings settings;  // the set loads no file
        TCfgInfo set = Set208x(settings);
        EXPECT_EQ(Shown(korvane::CommitEntry208x(set, c.index, c.typed)), c.shown) << c.name;
    }

    // The lower limit follows the current value of "LIM".
    korvane::TSystemSettings settings;  // the set loads no file
    TCfgInfo set = Set208x(settings);
    set.entries[0].value = TypedNumber::Int(30);
    EXPECT_EQ(Shown(korvane::CommitEntry208x(set, 1, "40")), "40");
    EXPECT_EQ(set.entries[1].value.AsInt(), 40);
    EXPECT_EQ(korvane::DescribeEntry208x(set, 1).range, "30 .. 500");

    // An unresolved reference leaves the limits unknown: nothing is accepted.
    set.entries[1].minResolved = false;
    EXPECT_EQ(Shown(korvane::CommitEntry208x(set, 1, "45")), std::nullopt);
    EXPECT_EQ(korvane::DescribeEntry208x(set, 1).range, "");
}

// Every form of a 208x variable's word, typed into the value field of a 2082 rated 230 V and
// 43 A: taken as the value of the word the write makes, which a read of the drive gives back
// (a tenths value of 12.34 is 12.3, 396 V at 230 V is the word 6859 and so 396.005 V); a value no
// word of the variable holds, or whose word would read back as another (a word's -1 as 65535),
// is refused as beyond its field. A set that
// gives the drive 440 V ("nennspg" 2, written first) takes 396 V as 396 V, the word 3600.
TEST(ParaEditorValues, TypedValuesOf208xVariablesAreTakenAsTheDriveHoldsThem) {
    const struct {
        const char* key;
        char type;
        const char* typed;
        std::optional<std::string> shown;  // nothing: refused as beyond the field
        bool at440 = false;
    } cases[] = {
        {"passwort", 'g', "-1", std::nullopt},  // the word 65535, which reads as 65535
        {"passwort", 'g', "70000", std::nullopt}, {"busadr", 'g', "31", "31"},
        {"busadr", 'g', "32", std::nullopt},      {"pfreq", 'g', "-253", "-253"},
        {"pfreq", 'g', "3", std::nullopt},        {"startv", 'g', "2", "2"},
        {"startv", 'g', "3", std::nullopt},       {"akt_ds", 'g', "0", std::nullopt},
        {"re_li", 'g', "4", std::nullopt},        {"swtyp", 'g', "3", std::nullopt},
        {"nennspg", 'g', "3", std::nullopt},      {"optzk", 'b', "7", "1"},
        {"fmax", 'f', "12.34", "12.300"},         {"fmax", 'f', "0.05", "0.100"},
        {"fmax", 'f', "6553.5", "6553.500"},      {"fmax", 'f', "6553.55", std::nullopt},
        {"boost", 'f', "2.54", "2.500"},          {"boost", 'f', "25.6", std::nullopt},
        {"wider", 'f', "0.005", "0.010"},         {"imax", 'f', "10", "9.949"},  // 59 x 43 / 255
        {"brzeit", 'f', "0.01", "0.013"},                                        // 2 x 0.0064
        {"unom", 'f', "396", "396.005"},          {"unom", 'f', "396", "396.000", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.typed + (c.at440 ? " at 440 V" : ""));
        korvane::TSystemSettings settings;
        ChooseDrive(settings.Session, 1, 2082);
        settings.Session.TakeRatedVoltage(230);
        settings.Session.TakeRatedCurrent(43.0f);
        const auto entry = [](const char* key, char type, TypedNumber value) {
            CfgEntry e;
            e.key = key;
            e.address = static_cast<std::uint16_t>(korvane::FindVariableId(key));
            e.type = type;
            e.flags = cfg::kShown | cfg::kDataSet1;
            e.min = TypedNumber::FromNumber(-1e9, type);
            e.max = TypedNumber::FromNumber(1e9, type);
            e.value = value;
            return e;
        };
        TCfgInfo set(settings);
        set.entries = {entry(c.key, c.type, TypedNumber::FromNumber(1, c.type)),
                       entry("nennspg", 'g', TypedNumber::Int(c.at440 ? 2 : 0))};
        const txt::Refusable<std::string> committed = korvane::CommitEntry208x(set, 0, c.typed);
        if (c.shown) {
            EXPECT_EQ(Shown(committed), c.shown);
        } else {
            ASSERT_FALSE(committed);
            EXPECT_EQ(committed.Why().kind, txt::RefusalKind::BeyondTheField);
            EXPECT_EQ(set.entries[0].value, TypedNumber::FromNumber(1, c.type));
        }
    }
}

TEST(ParaEditorValues, LinesAndDetailsShowTheEntryInItsColumns) {
    CfgEntry scaled = Entry207x('f', 0.5f, 0, 200);
    scaled.address = 0x1A2;
    EXPECT_EQ(korvane::ListLine207x(scaled), "F3\tRamp\t3.500\ts");
    const korvane::EntryDetails details = korvane::DescribeEntry207x(scaled);
    EXPECT_EQ(details.address, "01a2");
    EXPECT_EQ(details.factor, "0.500");
    EXPECT_EQ(details.range, "0.000 .. 100.000");
    EXPECT_EQ(korvane::DescribeEntry207x(Entry207x('g', 2, 1, 9)).range, "2 .. 18");
    // An image limit divided by a factor of almost 0 is no word: shown as the floats give it.
    const float huge = std::numeric_limits<float>::infinity();
    EXPECT_EQ(korvane::DescribeEntry207x(Entry207x('f', 0.5f, -huge, huge)).range, "-inf .. inf");

    korvane::TSystemSettings settings;  // the set loads no file

    TCfgInfo set = Set208x(settings);
    set.entries[2].unit = "%";
    set.entries[2].flags = cfg::kDataSet2;
    std::string line;
    EXPECT_TRUE(korvane::ListLine208x(set.entries[2], line));
    EXPECT_EQ(line, "GAIN\t(2)\t\t1.000\t%");
    set.entries[0].flags = cfg::kConstant;
    EXPECT_TRUE(korvane::ListLine208x(set.entries[0], line));
    EXPECT_EQ(line, "LIM\t(G)\t\t50\t");
    // A list entry whose value lies outside its list has no value text.
    CfgEntry listed = set.entries[0];
    listed.flags |= cfg::kHasList;
    listed.list = "2;off;on";
    listed.value = TypedNumber::Int(5);
    EXPECT_FALSE(korvane::ListLine208x(listed, line));
    EXPECT_EQ(line, "LIM\t(G)\t\t");
}

TEST(ParaEditorValues, MotorValuesAreTakenForTheirKeysOnly) {
    korvane::TMotorData motor;
    motor.ParamF[0] = 80;
    motor.ParamF[31] = 4;
    motor.ParamF[10] = 75;
    motor.ParamT = 29;
    EXPECT_EQ(korvane::MotorValueFor("F0", motor), 80);
    EXPECT_EQ(korvane::MotorValueFor("F31", motor), 4);
    EXPECT_EQ(korvane::MotorValueFor("T", motor), 29);
    EXPECT_EQ(korvane::MotorValueFor("F10", motor), std::nullopt);
    EXPECT_EQ(korvane::MotorValueFor("K", motor), std::nullopt);

    CfgEntry plain = Entry207x('g', 2, 0, 1000);
    EXPECT_TRUE(korvane::TakeRawValue(plain, 80));
    EXPECT_EQ(plain.raw, 80);
    EXPECT_FLOAT_EQ(plain.value.AsFloat(), 160.0f);
    EXPECT_TRUE(plain.flags & cfg::kChanged);
    CfgEntry same = Entry207x('g', 2, 0, 1000);
    EXPECT_FALSE(korvane::TakeRawValue(same, 7));
    EXPECT_FALSE(same.flags & cfg::kChanged);
    CfgEntry inverse = Entry207x('f', 1000, 200, 20, cfg::kInverse);
    // The word 0 of an inverse scaling stands for 0, as the list shows it when read back.
    EXPECT_TRUE(korvane::TakeRawValue(inverse, 0));
    EXPECT_FLOAT_EQ(inverse.value.AsFloat(), 0.0f);
    EXPECT_EQ(korvane::ListLine207x(inverse), "F3\tRamp\t0.000\ts");
    EXPECT_TRUE(korvane::TakeRawValue(inverse, 100));
    EXPECT_FLOAT_EQ(inverse.value.AsFloat(), 10.0f);
}

// A raw value's physical value is the float nearest to raw x factor, the factor as its
// description writes it, for every value of a 16-bit word: when the value is read from a drive or
// file (SetEntryRaw) and when it is taken from the motor model. A number beyond the signed word
// (a drive's reply of 40000) is the word a file and a write carry (-25536).
TEST(ParaEditorValues, RawValuesBecomeTheFloatNearestToTheirExactValue) {
    const struct {
        const char* factor;  // = units x 10^-places
        int units;
        int places;
    } factors[] = {{"0.100000", 1, 1}, {"0.010000", 1, 2}, {"0.300000", 3, 1}};
    for (const auto& f : factors) {
        SCOPED_TRACE(f.factor);
        korvane::TSystemSettings settings;
        TCfgInfo set(settings);
        CfgEntry entry = Entry207x('f', std::strtof(f.factor, nullptr), -32768, 65535);
        entry.factorDecimal = txt::ParseExactDecimal(f.factor, '.');
        set.entries = {entry};
        for (int raw = -32768; raw <= 65535; ++raw) {
            const int word = static_cast<std::int16_t>(static_cast<std::uint16_t>(raw));
            const long long units = static_cast<long long>(word) * f.units;
            const long long scale = f.places == 1 ? 10 : 100;
            char text[32];
            std::snprintf(text, sizeof text, "%s%lld.%0*lld", units < 0 ? "-" : "",
                          std::llabs(units) / scale, f.places, std::llabs(units) % scale);
            const float expected = std::strtof(text, nullptr);
            set.SetEntryRaw(0, raw);
            ASSERT_EQ(set.entries[0].value.AsFloat(), expected) << text;
            // A motor value is taken where a write can send it.
            CfgEntry taken = entry;
            taken.raw = static_cast<std::uint16_t>(raw + 1);
            const bool sendable = raw >= -32767 && raw <= 32767;
            ASSERT_EQ(korvane::TakeRawValue(taken, raw), sendable) << text;
            if (sendable)
                ASSERT_EQ(taken.value.AsFloat(), expected) << text;
            else
                ASSERT_EQ(taken.raw, static_cast<std::uint16_t>(raw + 1)) << text;
        }
    }
}

}  // namespace
