// Drive descriptions: the binary image, the 207x and 208x configuration files, the code page,
// the 6-byte reals, the 208x locations of the logical variables and the small text helpers.
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>

#include "CnfWriter.h"
#include "DriveFixture.h"
#include "korvane/drive/CodePage850.h"
#include "korvane/drive/DescriptionText.h"
#include "korvane/drive/DriveStatus.h"
#include "korvane/drive/EntryScaling.h"
#include "korvane/drive/LogicalVariableTable.h"
#include "korvane/drive/TCfgInfo.h"
#include "korvane/drive/VariableLocation.h"
#include "korvane/drive/VariableNames.h"

namespace {

using korvane::CfgEntry;
using korvane::TCfgInfo;
namespace cfg = korvane::cfg;
using namespace korvane::status;

TEST(CodePage850, ConvertsByTheProgramsOwnTable) {
    std::string text = "A\x81\xF8\xA7\xC4\xE1\x9C";
    korvane::ConvertCp850ToAnsi(text);
    // u umlaut; degree sign and masculine ordinal exchanged; a box character; sharp s; pound.
    EXPECT_EQ(text, "A\xFC\xBA\xB0\x85\xDF\xA3");
    EXPECT_EQ(korvane::CopyCountedText("\x84x\x94yz", 4, 3), "\xE4x\xF6");
    EXPECT_EQ(korvane::CopyCountedText("abc", 2, 8), "ab");
}

TEST(RealToFloat, TurnsSixByteRealsIntoFloats) {
    const struct {
        std::array<std::uint8_t, 6> bytes;
        float expected;
    } cases[] = {
        {{0, 1, 2, 3, 4, 5}, 0.0f},               // exponent 0: zero whatever the mantissa
        {{129, 0, 0, 0, 0, 0}, 1.0f},             // 1.0
        {{130, 0, 0, 0, 0, 0x20 | 0x80}, -2.5f},  // sign bit, mantissa .25
        {{138, 0, 0, 0, 0, 0x7A}, 1000.0f},       // 1.953125 x 2^9
        {{129, 0xFF, 0xFF, 0, 0, 0}, 1.0f},       // bytes 1 and 2 are dropped
        {{2, 0, 0, 0, 0, 0}, 0.0f},               // below the float range: 0, not a wrap
        {{1, 0, 0, 0, 0, 0x40}, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(korvane::RealToFloat(c.bytes.data()), c.expected) << int(c.bytes[0]);
    for (const double v : {0.5, 12.75, -0.1, 1000.0, 65535.0})
        EXPECT_FLOAT_EQ(korvane::RealToFloat(ToReal48(v).data()), static_cast<float>(v)) << v;
}

// The decimal of a real is the one of the fewest digits within one unit of its last mantissa bit,
// also where that unit is a whole number of 2^57 or more: checked in whole numbers for a stride of
// mantissas at every exponent whose value is a whole number, each against the nearest decimal of
// one digit fewer, which lies beyond the unit.
TEST(RealToDecimal, IsTheShortestDecimalWithinOneUnitOfTheLastBit) {
    __extension__ typedef unsigned __int128 Wide;
    const std::array<std::uint8_t, 6> fromTheField = {225, 49, 50, 48, 182, 255};
    EXPECT_EQ(korvane::RealToDecimal(fromTheField.data()),
              (txt::ExactDecimal{-1582778592061, -17}));
    const auto power = [](int n) {
        Wide p = 1;
        for (int i = 0; i < n; ++i)
            p *= 10;
        return p;
    };
    const auto distance = [](Wide a, Wide b) { return a > b ? a - b : b - a; };
    std::uint64_t state = 7;
    for (int exponentByte = 169; exponentByte <= 255; ++exponentByte) {
        for (int i = 0; i < 64; ++i) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            std::array<std::uint8_t, 6> real{};
            real[0] = static_cast<std::uint8_t>(exponentByte);
            for (int b = 1; b <= 5; ++b)
                real[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(state >> (8 * b));
            real[5] &= 0x7F;
            const Wide mantissa = (Wide{1} << 39) | (Wide{real[5]} << 32) | (Wide{real[4]} << 24) |
                                  (Wide{real[3]} << 16) | (Wide{real[2]} << 8) | real[1];
            const int exponent = exponentByte - 129 - 39;
            const Wide value = mantissa << exponent;
            const Wide unit = Wide{1} << exponent;
            const std::optional<txt::ExactDecimal> decimal = korvane::RealToDecimal(real.data());
            ASSERT_TRUE(decimal) << exponentByte;
            ASSERT_GT(decimal->digits, 0);
            ASSERT_LE(decimal->scale, 0);
            const Wide place = power(-decimal->scale);
            ASSERT_LE(distance(static_cast<Wide>(decimal->digits) * place, value), unit)
                << exponentByte << " " << decimal->digits << "e" << -decimal->scale;
            // One digit fewer: the nearest multiple of ten places up lies beyond the unit.
            const Wide coarser = place * 10;
            const Wide below = value / coarser * coarser;
            ASSERT_GT(std::min(distance(below, value), distance(below + coarser, value)), unit)
                << exponentByte << " " << decimal->digits << "e" << -decimal->scale;
        }
    }
}

// A factor that is no finite number has no decimal, also where its description wrote one that
// was never worked out for it.
TEST(FactorDecimal, AFactorThatIsNoFiniteNumberHasNoDecimal) {
    for (const float factor :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        CfgEntry entry;
        entry.factor = factor;
        entry.factorDecimal = txt::ExactDecimal{1, 1};
        EXPECT_EQ(korvane::FactorDecimal(entry), std::nullopt) << factor;
        korvane::ResolveFactorDecimal(entry);
        EXPECT_EQ(korvane::FactorDecimal(entry), std::nullopt) << factor;
    }
}

class Descriptions : public DriveTest {
  protected:
    TCfgInfo Load(const std::string& name, bool takeAll, int expected = 0) {
        TCfgInfo info(settings);
        EXPECT_EQ(info.LoadCnf(Path(name), takeAll), expected) << name;
        return info;
    }
};

TEST_F(Descriptions, BinaryImageRecords) {
    Write("drive.cnf",
          CnfImage({
              {.key = "0",
               .address = "b60e",
               .text = "Max. Frequenz",
               .unit = "Hz",
               .min = 0,
               .max = 100,
               .factor = 0.5},
              {.key = "F3", .address = "1a0", .text = "Byte", .min = 0, .max = 255, .factor = 4},
              {.key = "F4", .address = "1a2", .text = "Zahl", .min = -10, .max = 10},
              {.key = "F5",
               .address = "1a4",
               .text = "Zeit",
               .unit = "ms",
               .min = 0,
               .max = 50,
               .factor = 1000,
               .trigger = true,
               .inverse = true},
              {.inUse = false, .key = "0", .address = "1a6", .text = "Frei"},
              {.key = "0",
               .address = "1a8",
               .text = std::string(26, 'T'),
               .unit = "\xF8"
                       "C",
               .textLength = 40},
          }) + std::string(40, 'x'));  // a last partial record is not used
    const TCfgInfo shown = Load("drive.cnf", false);
    ASSERT_EQ(shown.Count(), 5);
    const CfgEntry& first = shown.entries[0];
    EXPECT_EQ(first.key, "B60E");
    EXPECT_EQ(first.address, 0xB60E);
    EXPECT_EQ(first.flags, cfg::kShown);  // no key of its own
    EXPECT_EQ(first.type, 'f');
    EXPECT_EQ(first.min.AsFloat(), 0.0f);
    EXPECT_EQ(first.max.AsFloat(), 200.0f);  // limits in raw units
    EXPECT_EQ(first.unit, "Hz");
    EXPECT_EQ(shown.entries[1].type, 'b');  // limits 0 and 255 whatever the factor
    EXPECT_EQ(shown.entries[1].flags, cfg::kShown | cfg::kByName);
    EXPECT_EQ(shown.entries[2].type, 'g');
    EXPECT_EQ(shown.entries[2].min.AsFloat(), -10.0f);
    const CfgEntry& inverse = shown.entries[3];
    EXPECT_EQ(inverse.flags, cfg::kShown | cfg::kTrigger | cfg::kInverse | cfg::kByName);
    EXPECT_EQ(inverse.min.AsFloat(), 0.0f);   // a limit of 0 stays 0
    EXPECT_EQ(inverse.max.AsFloat(), 20.0f);  // 1000 / 50
    // A length byte beyond the field reads the field only, never the unit behind it.
    EXPECT_EQ(shown.entries[4].text, std::string(26, 'T'));
    EXPECT_EQ(shown.entries[4].unit,
              "\xBA"
              "C");
    EXPECT_EQ(Load("drive.cnf", true).Count(), 6);

    Write("header.cnf", CnfImage({}));
    EXPECT_EQ(Load("header.cnf", false).Count(), 0);
    Write("empty.cnf", "");
    Load("empty.cnf", false, 1);
    Load("missing.cnf", false, 1);
    // A FIFO is no description: not read, never waited for.
    ASSERT_EQ(::mkfifo(Path("fifo.cnf").c_str(), 0600), 0);
    Load("fifo.cnf", false, 1);
    // ".cnf" anywhere in the lower-cased path chooses the binary form.
    Write("x.CNF.cfg", CnfImage({{.key = "0", .address = "10"}}));
    EXPECT_EQ(Load("x.CNF.cfg", false).entries.at(0).key, "0010");
}

// The physical limits of an image become raw limits on the decimals the reals were made from:
// a limit on a step of its factor gives exactly that step, for every step of the 16-bit range.
TEST_F(Descriptions, BinaryImageLimitsOnTheStepsOfTheirFactors) {
    const struct {
        const char* factor;
        int places;  // of the limits: a step is 10^-places x steps
        int steps;
    } factors[] = {{"0.1", 1, 1}, {"0.01", 2, 1}, {"0.3", 1, 3}};
    for (const auto& f : factors) {
        SCOPED_TRACE(f.factor);
        const auto limit = [&](int raw) {
            const int units = raw * f.steps;
            std::string digits = std::to_string(std::abs(units));
            digits.insert(0,
                          static_cast<std::size_t>(
                              std::max(0, f.places + 1 - static_cast<int>(digits.size()))),
                          '0');
            digits.insert(digits.size() - static_cast<std::size_t>(f.places), 1, '.');
            return std::strtod(((units < 0 ? "-" : "") + digits).c_str(), nullptr);
        };
        std::vector<CnfRecord> records;
        for (int raw = 0; raw <= 32767; ++raw)
            records.push_back({.address = "100",
                               .min = limit(-raw),
                               .max = limit(raw),
                               .factor = std::strtod(f.factor, nullptr)});
        Write("steps.cnf", CnfImage(records));
        const TCfgInfo image = Load("steps.cnf", false);
        ASSERT_EQ(image.Count(), 32768);
        EXPECT_EQ(image.entries[0].factorDecimal, txt::ParseExactDecimal(f.factor, '.'));
        for (int raw = 0; raw <= 32767; ++raw) {
            const CfgEntry& e = image.entries[static_cast<std::size_t>(raw)];
            ASSERT_EQ(e.min.AsFloat(), static_cast<float>(-raw)) << raw;
            ASSERT_EQ(e.max.AsFloat(), static_cast<float>(raw)) << raw;
        }
    }
}

TEST_F(Descriptions, Configuration207xTakesEveryKeyInOrder) {
    settings.Session.SelectFamilyOf(2075);
    std::string text =
        "[Parameter]\n"
        "F0=Sollwert;0x1a0;Hz;-5;50;0.100000;0x00010000;f\n"
        "F31=Verborgen;1a2;;0;1;1.0;0x0;g\n"
        "Y1=Kurz;1b0\n"
        "I=Strom;1a4;A;0;0x10;1;0x30000;g\n"
        "[Variable]\n";
    for (unsigned a = 0x0B30; a <= 0x0EFE; a += 2) {
        char line[80];
        std::snprintf(line, sizeof line, "%04X=Wort;%x;;0;100;1.0;0x10000;g\n", a, a);
        text += line;
    }
    Write("drive.cfg", text);
    const TCfgInfo shown = Load("drive.cfg", false);
    // Every variable key and two parameters: no fixed number of slots limits the list.
    ASSERT_EQ(shown.Count(), 2 + 488);
    const CfgEntry& f0 = shown.entries[0];
    EXPECT_EQ(f0.key, "F0");
    EXPECT_EQ(f0.text, "Sollwert");
    EXPECT_EQ(f0.address, 0x1A0);
    EXPECT_EQ(f0.min.AsFloat(), -5.0f);
    EXPECT_FLOAT_EQ(f0.factor, 0.1f);
    EXPECT_EQ(f0.type, 'f');
    EXPECT_EQ(shown.entries[1].key, "I");
    EXPECT_EQ(shown.entries[1].max.AsFloat(), 16.0f);  // "%i" reads 0x10
    EXPECT_EQ(shown.entries[2].key, "0B30");
    EXPECT_EQ(shown.entries.back().key, "0EFE");

    const TCfgInfo all = Load("drive.cfg", true);
    ASSERT_EQ(all.Count(), 4 + 488);
    const CfgEntry& shortValue = all.entries[3];  // "Y1": fewer fields read as empty or 0
    EXPECT_EQ(shortValue.key, "Y1");
    EXPECT_EQ(shortValue.address, 0x1B0);
    EXPECT_EQ(shortValue.unit, "");
    EXPECT_EQ(shortValue.max.AsFloat(), 0.0f);
    EXPECT_EQ(shortValue.flags, 0u);
    EXPECT_EQ(shortValue.type, '\0');
    std::string found;
    EXPECT_EQ(all.FindEntryByName(&found, "F31"), 1);
    EXPECT_EQ(found, "Verborgen");
    EXPECT_EQ(all.entries[2].key, "I");  // F0 to F31, then I, K, T, Y0, Y1
    EXPECT_EQ(all.FindEntryByAddress(nullptr, 0x0B32), 5);
    EXPECT_EQ(all.FindEntryByName(nullptr, "f31"), -1);

    // The configuration value of an entry reads back as the same entry.
    CfgEntry written = f0;
    written.min = korvane::TypedNumber::Float(-5.75f);  // limits are written as integers
    const std::string value = korvane::FormatCnfFields(written).value_or("");
    EXPECT_EQ(value, "Sollwert;0x01a0;Hz;-5;50;0.100000;0x00010000;f");
    TCfgInfo back(settings);
    back.ParseCnfFields(value, "F0", false);
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.entries[0].min.AsFloat(), -5.0f);
    EXPECT_EQ(korvane::FormatCnfFields(back.entries[0]), value);

    // Only limits that read back as the same whole number are written.
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float limit;
        std::optional<double> readBack;  // nothing: the entry cannot be written
    } limits[] = {
        {-2147483648.0f, -2147483648.0},
        {2147483520.0f, 2147483520.0},  // the largest float inside the int range
        {-0.9f, 0.0},
        {2147483648.0f, std::nullopt},
        {-2147483904.0f, std::nullopt},
        {65536.0f * 1048576.0f, std::nullopt},  // 65536 with the factor 2^-20
        {inf, std::nullopt},
        {-inf, std::nullopt},
        {std::numeric_limits<float>::quiet_NaN(), std::nullopt},  // 0 with the factor 0
    };
    for (const auto& c : limits) {
        CfgEntry limited = f0;
        limited.min = korvane::TypedNumber::Float(c.limit);
        const std::optional<std::string> formatted = korvane::FormatCnfFields(limited);
        ASSERT_EQ(formatted.has_value(), c.readBack.has_value()) << c.limit;
        if (formatted) {
            TCfgInfo read(settings);
            read.ParseCnfFields(*formatted, "F0", true);
            EXPECT_EQ(read.entries[0].min.AsFloat(), static_cast<float>(*c.readBack)) << c.limit;
        }
    }
    CfgEntry limited = f0;
    limited.max = korvane::TypedNumber::Float(inf);
    EXPECT_EQ(korvane::FormatCnfFields(limited), std::nullopt);

    Write("empty.cfg", "[Parameter]\nF0=\n");
    Load("empty.cfg", true, 2);
}

class Descriptions208x : public Descriptions {
  protected:
    void SetUp() override {
        Descriptions::SetUp();
        settings.Session.SelectFamilyOf(2082);
        Write("Korvane.dat",
              "[Konstanten]\n"
              "nennstrom=Nennstrom;A;10;0;100\n"
              "dynstrom=Dynamischer Strom;A;10;0;200\n"
              "[Grenzwerte]\n"
              "fmaxabs=Max. Frequenz;Hz;10;0;200\n"
              "fminabs=Min. Frequenz;Hz;10;0;fmaxabs\n"
              "unbekannt=Nicht in der Tabelle;;10;0;1\n"
              "nennspg=Nennspannung;tab;10;0;2\n"
              "[Datensatz]\n"
              "fmax=Max;Hz;f;fmin;fmaxabs\n"
              "fmin=Min;Hz;f;0;fmax\n"
              "dreh=Drehrichtung;;3;0;1\n"
              "b630=Wort;;f;0;65535\n"
              "swtyp=Schaltart;tab;f;0;2\n"
              "[tab]\n"
              "nennspg=3;230 V;400 V;440 V\n"
              "swtyp=2;aus;ein\n");
        Write("anlage.cfg",
              "[Auswahl]\n"
              "dsatz2=0\n"
              "fminabs=1;Kleinste Frequenz\n"
              "nennspg=1\n"
              "fmax=1\n"
              "fmin=1\n"
              "dreh=0\n"
              "b630=1\n"
              "swtyp=1\n"
              "[tab]\n"
              "swtyp=2;links;rechts\n");
    }
    std::vector<std::string> Keys(const TCfgInfo& info, int dataSet) {
        std::vector<std::string> keys;
        for (const CfgEntry& e : info.entries)
            if (korvane::DataSetIndex(e.flags) == dataSet)
                keys.push_back(e.key + ((e.flags & cfg::kShown) ? "+" : ""));
        return keys;
    }
};

TEST_F(Descriptions208x, EntriesSelectedPerDataSet) {
    const TCfgInfo info = Load("anlage.cfg", false);
    // Constants unselected; fmaxabs has no selection key and is left out; "unbekannt" names no
    // variable.
    EXPECT_EQ(Keys(info, 0),
              (std::vector<std::string>{"nennstrom", "dynstrom", "fminabs+", "nennspg+"}));
    EXPECT_EQ(Keys(info, 1),
              (std::vector<std::string>{"fmax+", "fmin+", "dreh", "b630+", "swtyp+"}));
    // Data set 2 is loaded but nothing of it is shown; dreh belongs to sets 1 and 2 only; b630
    // exists in data set 1 only.
    EXPECT_EQ(Keys(info, 2), (std::vector<std::string>{"fmax", "fmin", "dreh", "swtyp"}));
    EXPECT_EQ(Keys(info, 3), (std::vector<std::string>{"fmax+", "fmin+", "swtyp+"}));

    const CfgEntry& fminabs = info.entries[2];
    EXPECT_EQ(fminabs.text, "Kleinste Frequenz");
    EXPECT_EQ(fminabs.type, 'f');
    EXPECT_EQ(fminabs.factor, 1.0f);
    // Its upper limit names fmaxabs, which is not loaded: the reference stays unresolved.
    EXPECT_EQ(fminabs.flags & (cfg::kMaxNamesVariable | cfg::kReferenceResolved),
              cfg::kMaxNamesVariable);
    EXPECT_EQ(fminabs.max.AsInt(), korvane::FindVariableId("fmaxabs"));
    double low = 0;
    double high = 0;
    EXPECT_FALSE(info.GetLimits(2, low, high));

    const CfgEntry& nennspg = info.entries[3];
    EXPECT_EQ(nennspg.type, 'g');
    EXPECT_EQ(nennspg.flags & cfg::kHasList, cfg::kHasList);
    EXPECT_EQ(nennspg.list, "3;230 V;400 V;440 V");  // from the data file
    const int swtyp3 = static_cast<int>(info.Count()) - 1;
    EXPECT_EQ(info.entries[static_cast<std::size_t>(swtyp3)].list, "2;links;rechts");
    EXPECT_EQ(info.entries[static_cast<std::size_t>(swtyp3)].type, 'g');
    EXPECT_EQ(info.entries[6].key, "dreh");
    EXPECT_EQ(info.entries[6].type, 'b');
}

TEST_F(Descriptions208x, LimitsThatNameVariablesResolveInTheirOwnDataSet) {
    TCfgInfo info = Load("anlage.cfg", true);
    const auto index = [&](const std::string& key, int set) {
        for (int i = 0; i < info.Count(); ++i)
            if (info.entries[static_cast<std::size_t>(i)].key == key &&
                korvane::DataSetIndex(info.entries[static_cast<std::size_t>(i)].flags) == set)
                return i;
        return -1;
    };
    const int fmax3 = index("fmax", 3);
    const int fmin3 = index("fmin", 3);
    ASSERT_GE(fmax3, 0);
    const CfgEntry& fmax = info.entries[static_cast<std::size_t>(fmax3)];
    EXPECT_EQ(fmax.min.AsInt(), fmin3);  // set 3's fmin, not set 1's
    EXPECT_TRUE(fmax.flags & cfg::kReferenceResolved);
    EXPECT_FALSE(fmax.maxResolved);  // fmaxabs is not loaded
    double low = 0;
    double high = 0;
    EXPECT_FALSE(info.GetLimits(fmax3, low, high));  // one limit unknown: no limits

    const CfgEntry& fmin = info.entries[static_cast<std::size_t>(fmin3)];
    EXPECT_EQ(fmin.max.AsInt(), fmax3);
    info.entries[static_cast<std::size_t>(fmax3)].value = korvane::TypedNumber::Float(87.5f);
    ASSERT_TRUE(info.GetLimits(fmin3, low, high));
    EXPECT_EQ(low, 0.0);
    EXPECT_EQ(high, 87.5);  // read by the referenced entry's type
}

TEST(VariableNames, LookupIsExactAndEndsAtTheTable) {
    EXPECT_EQ(korvane::FindVariableId("verrund"), 99);
    EXPECT_EQ(korvane::FindVariableId("Fmax"), -1);
    EXPECT_EQ(korvane::FindVariableId(""), -1);
}

TEST(VariableLocation, TableOfLocations) {
    const struct {
        const char* name;
        int dataSet;
        int result;
        std::uint16_t address;
        std::uint16_t mask;
        int type;
    } cases[] = {
        {"fmaxabs", 0, kOk, 0xB60E, 0, 2},
        {"akt_ds", 0, kOk, 0xB616, 0x0C00, 1},
        {"ds_ex", 0, kOk, 0xB616, 0x8000, 0},
        {"hrampe1", 1, kOk, 0xB660 + 0x150, 0, 2},
        {"hrampe1", 3, kOk, 0xB660 + 0x70, 0, 2},
        {"haltzeit", 4, kOk, 0xB676, 0, 2},
        {"boost", 2, kOk, 0xB674 + 0xE0, 0x00FF, 2},
        {"wider", 4, kOk, 0xB674, 0xFF00, 2},
        {"inom", 4, kOk, 0xB682, 0x00FF, 2},
        {"optzk", 4, kOk, 0xB640, 0x0001, 0},
        {"pfreq", 4, kOk, 0xB646, 0, 1},
        {"b630", 1, kOk, 0xB630, 0, 1},
        {"verrund", 1, kOk, 0xB63A, 0, 1},
        {"b630", 2, kDataSetOneOnly, 0, 0, -1},
        {"status", 0, kUnknownVariable, 0, 0, -1},
        {"digfsoll", 0, kUnknownVariable, 0, 0, -1},
        // Two names for one word, kept on purpose.
        {"srampel", 4, kOk, 0xB664, 0, 2},
        {"freqn1", 2, kOk, 0xB670 + 0xE0, 0, 2},
        {"startv", 1, kOk, 0xB638, 0, 1},
        {"nennstrom", 0, kOk, 0, 0, 1},
        {"dynstrom", 0, kOk, 0, 0, 2},
    };
    for (const auto& c : cases) {
        std::uint16_t address = 0;
        std::uint16_t mask = 0;
        int type = -1;
        EXPECT_EQ(korvane::LookupVariableAddress(korvane::FindVariableId(c.name), c.dataSet,
                                                 &address, &mask, &type),
                  c.result)
            << c.name;
        EXPECT_EQ(address, c.address) << c.name;
        EXPECT_EQ(mask, c.mask) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
    }
    int type = -1;
    EXPECT_EQ(
        korvane::LookupVariableAddress(korvane::FindVariableId("fmin"), 1, nullptr, nullptr, &type),
        kOk);
    EXPECT_EQ(type, 2);
}

// Descriptions and files take boost and its neighbours from one half of the word, the drive
// access from the other; stored files depend on both.
TEST(VariableLocation, ByteHalvesDifferFromTheDriveAccess) {
    const struct {
        const char* name;
        std::uint16_t fileMask;
        int accessHighByte;
    } cases[] = {
        {"boost", 0x00FF, 1}, {"ileer", 0x00FF, 1},     {"imax", 0x00FF, 1},  {"idig2", 0x00FF, 1},
        {"wider", 0xFF00, 0}, {"kfschlupf", 0xFF00, 0}, {"idig1", 0xFF00, 0}, {"inom", 0x00FF, 0},
    };
    for (const auto& c : cases) {
        const int id = korvane::FindVariableId(c.name);
        std::uint16_t mask = 0;
        ASSERT_EQ(korvane::LookupVariableAddress(id, 4, nullptr, &mask, nullptr), kOk);
        EXPECT_EQ(mask, c.fileMask) << c.name;
        const korvane::LogicalVariable& access =
            korvane::LogicalVariables[static_cast<std::size_t>(id)];
        EXPECT_EQ(access.rule, korvane::VariableRule::ByteField) << c.name;
        EXPECT_EQ(access.bit, c.accessHighByte) << c.name;
    }
}

TEST(DescriptionText, ReplaceText) {
    const struct {
        const char* text;
        std::size_t maxLength;
        const char* find;
        const char* replacement;
        int result;
        const char* after;
    } cases[] = {
        {"a;b;c", 10, ";", "; ", 7, "a; b; c"},
        {"a;b;c", 6, ";", "; ", -1, "a;b;c"},  // the tail makes it too long
        {"aaa", 10, "a", "aa", 6, "aaaaaa"},   // never re-scanned inside a replacement
        {"abc", 10, "x", "y", 3, "abc"},
        {"abcdef", 3, "x", "", -1, "abcdef"},  // already longer than allowed
        {"abab", 4, "ab", "", 0, ""},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(korvane::ReplaceText(text, c.maxLength, c.find, c.replacement), c.result)
            << c.text << " " << c.maxLength;
        EXPECT_EQ(text, c.after);
    }
}

TEST_F(Descriptions, CheckCnfFileByModelSeries) {
    Write("good.cfg", "[Parameter]\nF0=x;1;;0;1;1;0;g\n");
    Write("bad.cfg", "[Parameter]\nF1=x\n");
    Write("a208x.cfg", "[Auswahl]\nfmaxabs=1\n");
    settings.Session.SelectFamilyOf(2075);
    EXPECT_FALSE(korvane::CheckCnfFile(settings, nullptr));
    EXPECT_TRUE(korvane::CheckCnfFile(settings, Path("good.cfg").c_str()));
    EXPECT_FALSE(korvane::CheckCnfFile(settings, Path("bad.cfg").c_str()));
    EXPECT_TRUE(
        korvane::CheckCnfFile(settings, Path("any.cnf").c_str()));  // not ".CFG": no look inside
    EXPECT_FALSE(korvane::CheckCnfFile(settings, Path("BAD.CFG").c_str()));
    settings.Session.SelectFamilyOf(2082);
    EXPECT_TRUE(korvane::CheckCnfFile(settings, Path("a208x.cfg").c_str()));
    EXPECT_FALSE(korvane::CheckCnfFile(settings, Path("good.cfg").c_str()));
}

}  // namespace
