// Every word of every 208x variable a write makes of its value alone, with each rated voltage
// and rated current its scaling depends on: the value a read gives, shown in the list and the
// value field, typed back through the editor's commit and written; and the same value saved as a
// parameter-set file writes it, read as the file's reader reads it and written. Where the word's
// other bits are kept, the write starts from the word read. The table gives the figures, with
// the reason where a word does not come back as itself; no word ever comes back as another value.
// Parameter-set files on disk, with every such variable at once, bring back what the field does.
// The rated voltage (nennspg) and the software type (swtyp) are written by rules that read the
// config word or write the control words, and the set point (digfsoll) has no write: their
// writes are tested with the logical access (LogicalAccessTest.cpp).
#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "DriveChoice.h"
#include "DriveFixture.h"
#include "RenewedRecord.h"
#include "korvane/drive/LeadingNumbers.h"
#include "korvane/drive/LogicalVariableAccess.h"
#include "korvane/drive/ParaEditorValues.h"
#include "korvane/drive/ParameterTransfer.h"
#include "korvane/drive/TCfgInfo.h"
#include "korvane/drive/TComThread208x.h"
#include "korvane/drive/TQLT.h"
#include "korvane/drive/VariableNames.h"
#include "korvane/drive/VariableWords.h"
#include "qlt2082/Qlt2082ComWin98.h"
#include "tests/qlt2082/SimulatedPort.h"

namespace {

using korvane::CfgEntry;
using korvane::LogicalValue;
using korvane::LogicalVariable;
using korvane::TCfgInfo;
using korvane::TypedNumber;
namespace cfg = korvane::cfg;

// The drive a word is read from and written to: its model, rated voltage and rated current.
struct Drive {
    int model;
    int volts;
    float amperes;
};
constexpr Drive kDrive{2082, 400, 43.0f};

korvane::TSystemSettings SettingsOf(const Drive& drive) {
    korvane::TSystemSettings settings;
    ChooseDrive(settings.Session, 1, drive.model);
    settings.Session.TakeRatedVoltage(drive.volts);
    settings.Session.TakeRatedCurrent(drive.amperes);
    return settings;
}

const LogicalVariable& VariableOf(const std::string& name) {
    return korvane::LogicalVariables.at(static_cast<std::size_t>(korvane::FindVariableId(name)));
}

char TypeLetter(const LogicalVariable& variable) {
    return variable.type == korvane::kTypeByte  ? 'b'
           : variable.type == korvane::kTypeInt ? 'g'
                                                : 'f';
}

TypedNumber Typed(const LogicalVariable& variable, const LogicalValue& value) {
    switch (variable.type) {
        case korvane::kTypeByte:
            return TypedNumber::Byte(value.byte);
        case korvane::kTypeInt:
            return TypedNumber::Int(value.integer);
        default:
            return TypedNumber::Float(value.real);
    }
}

LogicalValue Logical(const TypedNumber& number) {
    LogicalValue value;
    value.byte = number.AsByte();
    value.integer = number.AsInt();
    value.real = number.AsFloat();
    return value;
}

// The entry of a variable as a description gives it, with limits that hold every value.
CfgEntry EntryOf(const std::string& name, const LogicalVariable& variable) {
    CfgEntry entry;
    entry.key = name;
    entry.address = static_cast<std::uint16_t>(korvane::FindVariableId(name));
    entry.flags = cfg::kShown | (variable.perDataSet || variable.dataSetOneOnly ? cfg::kDataSet1
                                                                                : cfg::kConstant);
    entry.type = TypeLetter(variable);
    entry.unit = "u";
    if (entry.type == 'g') {
        entry.min = TypedNumber::Int(INT_MIN);
        entry.max = TypedNumber::Int(INT_MAX);
    } else {
        entry.min = TypedNumber::Float(-1e9f);
        entry.max = TypedNumber::Float(1e9f);
    }
    return entry;
}

// The word a write makes of `value` from the word the drive holds; nothing where it refuses it.
std::optional<int> Written(const LogicalVariable& variable, const TypedNumber& value, int held,
                           const korvane::TSystemSettings& settings) {
    korvane::WordChange change;
    if (korvane::EncodeValue(variable, Logical(value), settings.Session, change) !=
        korvane::status::kOk)
        return std::nullopt;
    return change.Applied(held);
}

TypedNumber ReadValue(const LogicalVariable& variable, int word,
                      const korvane::TSystemSettings& settings) {
    LogicalValue value;
    EXPECT_EQ(korvane::DecodeWord(variable, word, settings.Session, value), korvane::status::kOk);
    return Typed(variable, value);
}

// One variable on one drive, with the figures over its 65536 words: written back as the word read,
// as another word that reads as the same value, or refused.
struct VariableCase {
    const char* name;
    Drive drive;
    int identical;
    int sameValue;
    int refused;
};

// What a failed check shows of a case: the variable, the drive and the figures.
void PrintTo(const VariableCase& c, std::ostream* os) {
    *os << c.name << " on a " << c.drive.model << " of " << c.drive.volts << " V, "
        << c.drive.amperes << " A (" << c.identical << " identical, " << c.sameValue
        << " another word of the same value, " << c.refused << " refused)";
}

std::string CaseName(const ::testing::TestParamInfo<VariableCase>& info) {
    const VariableCase& c = info.param;
    std::string name = c.name;
    if (c.drive.model != kDrive.model || c.drive.volts != kDrive.volts)
        name += "_" + std::to_string(c.drive.model) + "_" + std::to_string(c.drive.volts) + "V";
    if (c.drive.amperes != kDrive.amperes)
        name += "_" + std::to_string(static_cast<int>(c.drive.amperes * 10)) + "dA";
    return name;
}

constexpr int kAll = 65536;

// A word comes back as itself wherever a write keeps the word's other bits or the value is the
// whole word; the words whose other bits a write sets to 0 or to a code come back as another
// word of the same value.
const VariableCase kVariables[] = {
    // x 0.1 into the word.
    {"fmaxabs", kDrive, kAll, 0, 0},
    {"fminabs", kDrive, kAll, 0, 0},
    {"maxunom", kDrive, kAll, 0, 0},
    {"maxboost", kDrive, kAll, 0, 0},
    {"maxhspg", kDrive, kAll, 0, 0},
    {"maxbrspg", kDrive, kAll, 0, 0},
    {"maxrampe", kDrive, kAll, 0, 0},
    {"minrampe", kDrive, kAll, 0, 0},
    {"hrampe1", kDrive, kAll, 0, 0},
    {"hrampe2", kDrive, kAll, 0, 0},
    {"hrampe3", kDrive, kAll, 0, 0},
    {"rrampe1", kDrive, kAll, 0, 0},
    {"rrampe2", kDrive, kAll, 0, 0},
    {"rrampe3", kDrive, kAll, 0, 0},
    {"srampe", kDrive, kAll, 0, 0},
    {"sramper", kDrive, kAll, 0, 0},
    {"srampel", kDrive, kAll, 0, 0},
    {"fmax", kDrive, kAll, 0, 0},
    {"fmin", kDrive, kAll, 0, 0},
    {"freq1", kDrive, kAll, 0, 0},
    {"freq2", kDrive, kAll, 0, 0},
    {"freq3", kDrive, kAll, 0, 0},
    {"freq4", kDrive, kAll, 0, 0},
    {"freq5", kDrive, kAll, 0, 0},
    {"freq6", kDrive, kAll, 0, 0},
    {"freqn", kDrive, kAll, 0, 0},
    {"freqn1", kDrive, kAll, 0, 0},
    {"freqn2", kDrive, kAll, 0, 0},
    {"haltzeit", kDrive, kAll, 0, 0},
    {"hspg", kDrive, kAll, 0, 0},
    {"brspg", kDrive, kAll, 0, 0},
    // The rated voltage of the motor on every variant: converted by 1.732050808 (230 V) or 10 / 11
    // (440 V) on the variant models, as it is on the others.
    {"unom", kDrive, kAll, 0, 0},
    {"unom1", kDrive, kAll, 0, 0},
    {"unom2", kDrive, kAll, 0, 0},
    {"unom", {2082, 230, 43.0f}, kAll, 0, 0},
    {"unom1", {2082, 230, 43.0f}, kAll, 0, 0},
    {"unom2", {2082, 230, 43.0f}, kAll, 0, 0},
    {"unom", {2082, 440, 43.0f}, kAll, 0, 0},
    {"unom", {2083, 230, 43.0f}, kAll, 0, 0},
    {"unom", {2083, 440, 43.0f}, kAll, 0, 0},
    {"unom", {2081, 230, 43.0f}, kAll, 0, 0},
    // x 156.25 into the word.
    {"brzeit", kDrive, kAll, 0, 0},
    // The whole word.
    {"passwort", kDrive, kAll, 0, 0},
    {"b630", kDrive, kAll, 0, 0},
    {"b632", kDrive, kAll, 0, 0},
    {"b634", kDrive, kAll, 0, 0},
    {"b636", kDrive, kAll, 0, 0},
    {"b638", kDrive, kAll, 0, 0},
    {"b63a", kDrive, kAll, 0, 0},
    // A byte of the word, the other byte kept: x 10, x 100, or x 255 / the rated current.
    {"boost", kDrive, kAll, 0, 0},
    {"kfschlupf", kDrive, kAll, 0, 0},
    {"wider", kDrive, kAll, 0, 0},
    {"ileer", kDrive, kAll, 0, 0},
    {"imax", kDrive, kAll, 0, 0},
    {"idig1", kDrive, kAll, 0, 0},
    {"idig2", kDrive, kAll, 0, 0},
    {"inom", kDrive, kAll, 0, 0},
    {"imax", {2082, 400, 2.0f}, kAll, 0, 0},
    {"imax", {2082, 400, 13.5f}, kAll, 0, 0},
    {"imax", {2082, 400, 32.0f}, kAll, 0, 0},
    {"imax", {2082, 400, 275.0f}, kAll, 0, 0},
    {"inom", {2082, 400, 2.0f}, kAll, 0, 0},
    {"inom", {2082, 400, 275.0f}, kAll, 0, 0},
    // Bits and fields of the word, the other bits kept.
    {"akt_ds", kDrive, kAll, 0, 0},
    {"startopt", kDrive, kAll, 0, 0},
    {"optskomp", kDrive, kAll, 0, 0},
    {"optixr", kDrive, kAll, 0, 0},
    {"optstg", kDrive, kAll, 0, 0},
    {"opthm", kDrive, kAll, 0, 0},
    {"optgbs", kDrive, kAll, 0, 0},
    {"optzk", kDrive, kAll, 0, 0},
    // Read from their word, written into the control word with its other bits kept.
    {"dreh", kDrive, kAll, 0, 0},
    {"ufkenn", kDrive, kAll, 0, 0},
    {"re_li", kDrive, kAll, 0, 0},
    // A write keeps bits 10 and 11 and clears the others but bit 15: 8 words come back whole.
    {"ds_ex", kDrive, 8, kAll - 8, 0},
    // A write sets the bus address in bits 11 to 15 and clears bits 0 to 10.
    {"busadr", kDrive, 32, kAll - 32, 0},
    // A write sets the high byte 2 - value and clears the low byte: every high byte comes back,
    // also one from 3 on, which reads as a negative number.
    {"pfreq", kDrive, 256, kAll - 256, 0},
    // Steps read from ranges of the word, each written as its one code.
    {"startv", kDrive, 3, kAll - 3, 0},
    {"verrund", kDrive, 3, kAll - 3, 0},
};

class VariableRoundTrip : public ::testing::TestWithParam<VariableCase> {};

TEST_P(VariableRoundTrip, EveryWordThroughTheValueFieldAndTheFilesText) {
    const VariableCase& c = GetParam();
    const LogicalVariable& variable = VariableOf(c.name);
    ASSERT_TRUE(korvane::WritesOneWord(variable));
    korvane::TSystemSettings settings = SettingsOf(c.drive);
    TCfgInfo set(settings);
    set.entries = {EntryOf(c.name, variable)};
    CfgEntry& entry = set.entries[0];
    int identical = 0;
    int sameValue = 0;
    int refused = 0;
    for (int word = 0; word <= 0xFFFF; ++word) {
        const TypedNumber read = ReadValue(variable, word, settings);
        entry.value = read;
        std::string shown;
        ASSERT_EQ(korvane::FormatEntryValue(entry, false, &shown, -1), 0);
        if (word % 256 == 0) {
            ASSERT_EQ(korvane::DescribeEntry208x(set, 0).value, shown);
        }
        // Typed back into the value field and written.
        std::optional<int> typedBack;
        if (korvane::CommitEntry208x(set, 0, shown))
            typedBack = Written(variable, entry.value, word, settings);
        // Saved as the file writes the value, read as the file reads it (a number the type
        // cannot hold would stop the read), and written.
        float real = 0.0f;
        TypedNumber fromFile;
        if (entry.type == 'f') {
            ASSERT_EQ(korvane::LeadingFloat(shown, real), korvane::Reading::Taken) << shown;
            fromFile = TypedNumber::Float(real);
        } else {
            const txt::Refusable<int> read = korvane::LeadingInt(shown);
            ASSERT_TRUE(read) << shown;
            const int whole = *read;
            fromFile =
                entry.type == 'b' ? TypedNumber::Byte(whole == 1 ? 1 : 0) : TypedNumber::Int(whole);
        }
        ASSERT_EQ(Written(variable, fromFile, word, settings), typedBack)
            << word << " shown " << shown;
        if (!typedBack) {
            ++refused;
        } else if (*typedBack == word) {
            ++identical;
        } else {
            // Another word is only ever one that reads as the same value.
            ASSERT_EQ(ReadValue(variable, *typedBack, settings), read)
                << word << " shown " << shown;
            ++sameValue;
        }
    }
    EXPECT_EQ(identical, c.identical);
    EXPECT_EQ(sameValue, c.sameValue);
    EXPECT_EQ(refused, c.refused);
}

INSTANTIATE_TEST_SUITE_P(EveryVariable, VariableRoundTrip, ::testing::ValuesIn(kVariables),
                         CaseName);

__extension__ typedef __int128 Wide;

// A shown value ("-12.375", "65535") in thousandths; nothing for a text of more places.
std::optional<Wide> Thousandths(const std::string& text) {
    Wide value = 0;
    int places = -1;
    const bool negative = !text.empty() && text[0] == '-';
    for (std::size_t at = negative ? 1 : 0; at < text.size(); ++at) {
        if (text[at] == '.') {
            places = 0;
            continue;
        }
        value = value * 10 + (text[at] - '0');
        if (places >= 0 && ++places > 3)
            return std::nullopt;
    }
    for (int i = std::max(places, 0); i < 3; ++i)
        value *= 10;
    return negative ? -value : value;
}

// Thousandths as a text with the fewest places that hold them.
std::string ThousandthsText(Wide value) {
    const bool negative = value < 0;
    const Wide magnitude = negative ? -value : value;
    std::string text = std::to_string(static_cast<long long>(magnitude / 1000));
    if (const int rest = static_cast<int>(magnitude % 1000); rest != 0) {
        text += "." + std::to_string(1000 + rest).substr(1);
        while (text.back() == '0')
            text.pop_back();
    }
    return (negative ? "-" : "") + text;
}

// The values a variable's words show on a drive (in thousandths), each as the value field shows
// it: what any write of the variable can leave the drive holding.
std::set<Wide> ShownValues(const std::string& name, const korvane::TSystemSettings& settings) {
    const LogicalVariable& variable = VariableOf(name);
    CfgEntry entry = EntryOf(name, variable);
    std::set<Wide> values;
    for (int word = 0; word <= 0xFFFF; ++word) {
        entry.value = ReadValue(variable, word, settings);
        std::string shown;
        korvane::FormatEntryValue(entry, false, &shown, -1);
        values.insert(*Thousandths(shown));
    }
    return values;
}

// Values across a variable's edges as they are typed: the whole numbers around the word's 16 bits,
// the lowest and highest values its words show and one step beyond each, and values between two
// neighbouring shown values (of four places where the step is one thousandth).
std::vector<std::string> EdgeTexts(const std::set<Wide>& shown) {
    std::vector<std::string> texts = {"0", "1", "-1", "32767", "32768", "65535", "65536"};
    const Wide lowest = *shown.begin();
    const Wide highest = *shown.rbegin();
    const Wide lowStep = *std::next(shown.begin()) - lowest;
    const Wide highStep = highest - *std::next(shown.rbegin());
    for (const Wide value : {lowest, highest, lowest - lowStep, highest + highStep})
        texts.push_back(ThousandthsText(value));
    const auto between = [&](std::set<Wide>::const_iterator low) {
        const Wide sum = *low + *std::next(low);
        std::string text = ThousandthsText(sum / 2);
        if (sum % 2 != 0)
            text += (text.find('.') == std::string::npos ? ".0005" : "5");
        texts.push_back(text);
    };
    between(shown.begin());
    between(std::prev(shown.end(), 2));
    if (const auto one = shown.upper_bound(1000);
        one != shown.end() && std::next(one) != shown.end())
        between(one);
    return texts;
}

// A text's value in ten-thousandths, exactly (EdgeTexts has at most four places).
Wide TenThousandths(const std::string& text) {
    const std::size_t dot = text.find('.');
    const std::string places = dot == std::string::npos ? "" : text.substr(dot + 1);
    const std::string whole = text.substr(0, dot);
    Wide value = 0;
    for (const char c :
         whole.substr(whole[0] == '-' ? 1 : 0) + places + std::string(4 - places.size(), '0'))
        value = value * 10 + (c - '0');
    return whole[0] == '-' ? -value : value;
}

// The drive of a case behind the simulated interface device (its register memory and write log) on
// the simulated UART, through the device object and the worker thread, on the virtual clock.
class VariableDriveRoundTrip : public DriveTest,
                               public ::testing::WithParamInterface<VariableCase> {
  protected:
    void SetUp() override {
        DriveTest::SetUp();
        const Drive& drive = GetParam().drive;
        Renew(settings, SettingsOf(drive));
        ChooseDrive(settings.Session, 1, drive.model);
        line_.device.SetRegister(0xFE40, 0x1000);  // released for writing
        line_.device.SetRegister(0xB616, 0x0C00);  // data set 1 active, switch off
        line_.device.SetWriteLog([this](const std::string& log) { writes_.push_back(log); });
        korvane::DeviceObjectSource source{[this] { return &com_; }, [](CQlt2082Com*) {}};
        qlt_ = std::make_unique<korvane::TQLT>(settings, &LoadLanguage(),
                                               std::make_unique<korvane::TComThread208x>(source),
                                               loop, &host);
    }
    void TearDown() override {
        qlt_.reset();
        DriveTest::TearDown();
    }

    qlttest::SimulatedLine line_;
    CQlt2082ComWin98 com_{line_.Opener()};
    std::vector<std::string> writes_;
    std::unique_ptr<korvane::TQLT> qlt_;
};

// Values across the edges of each variable's words, typed into the value field, committed and
// written to the drive as the on-line editor writes a change: the drive's write log holds the
// words written, and a fresh read shows what the field showed. That is the typed value where a
// word shows it, and otherwise a value no other shown value lies beyond on the way to the typed
// one (the typed value within its step); a switch takes 1 for any whole number but 0. A value
// beyond what any word shows is refused, and nothing but the data-set switching reaches the drive.
TEST_P(VariableDriveRoundTrip, ValuesAcrossTheWordsEdgesReachTheDriveAsTheFieldShowsThem) {
    const VariableCase& c = GetParam();
    const LogicalVariable& variable = VariableOf(c.name);
    const std::string name = c.name;
    const auto entry = [](const char* key, const LogicalVariable& v) { return EntryOf(key, v); };
    TCfgInfo set(settings, &host);
    set.entries = {entry("akt_ds", VariableOf("akt_ds")), entry("ds_ex", VariableOf("ds_ex")),
                   entry(c.name, variable)};
    ASSERT_EQ(korvane::ReadParameterSet(*qlt_, nullptr, set), 0);
    const std::set<Wide> shownValues = ShownValues(name, settings);
    const std::string switching = "unit 1 holding " + std::to_string(0xB616) + " ";
    for (const std::string& text : EdgeTexts(shownValues)) {
        SCOPED_TRACE(text);
        // Only the value typed now is a change (a write of the set leaves its changes marked).
        set.entries[2].flags &= ~cfg::kChanged;
        const txt::Refusable<std::string> shown = korvane::CommitEntry208x(set, 2, text);
        if (shown)
            set.entries[2].flags |= cfg::kChanged;
        writes_.clear();
        ASSERT_EQ(korvane::WriteParameterSet(*qlt_, nullptr, false, set), 0);
        std::vector<std::string> valueWrites;
        for (const std::string& line : writes_)
            if (!line.starts_with(switching))
                valueWrites.push_back(line);
        const Wide typed = TenThousandths(text);
        if (!shown) {
            EXPECT_EQ(shown.Why().kind, txt::RefusalKind::BeyondTheField);
            EXPECT_TRUE(valueWrites.empty());
            EXPECT_TRUE(typed < *shownValues.begin() * 10 || typed > *shownValues.rbegin() * 10)
                << "refused within the values its words show";
            continue;
        }
        EXPECT_FALSE(valueWrites.empty());
        // The drive takes a brake time (at 0x00C3), a current of the digital set point (at
        // 0x00C5) or the bits of the control word (0x0066) written at their own address into the
        // active data set, 1, whose words lie 0x150 on.
        const auto dataSetWord = static_cast<std::uint16_t>(variable.address + 0x150);
        if (variable.rule == korvane::VariableRule::BrakeTime ||
            (variable.rule == korvane::VariableRule::ByteField && variable.second != 0))
            line_.device.SetRegister(dataSetWord, line_.device.Register(variable.second));
        if (variable.rule == korvane::VariableRule::ControlBit ||
            variable.rule == korvane::VariableRule::ControlBits)
            line_.device.SetRegister(dataSetWord, line_.device.Register(korvane::kControlWord));
        TCfgInfo fresh(settings, &host);
        fresh.entries = set.entries;
        ASSERT_EQ(korvane::ReadParameterSet(*qlt_, nullptr, fresh), 0);
        const std::string held = korvane::DescribeEntry208x(fresh, 2).value;
        EXPECT_EQ(held, *shown);
        const Wide value = *Thousandths(held) * 10;
        // A switch takes any whole number but 0 as on.
        if (set.entries[2].type == 'b' && typed % 10000 == 0) {
            EXPECT_EQ(value, typed == 0 ? 0 : 10000);
            continue;
        }
        if (typed % 10 == 0 && shownValues.count(typed / 10)) {
            EXPECT_EQ(value, typed) << "a word shows " << text;
            continue;
        }
        // No shown value strictly between the one held and the one typed.
        const Wide low = std::min(value, typed);
        const Wide high = std::max(value, typed);
        const auto next = shownValues.upper_bound(low / 10);
        EXPECT_TRUE(next == shownValues.end() || *next * 10 >= high)
            << "held " << held << ", but " << ThousandthsText(*next) << " lies nearer";
    }
}

// Every variable but the data set and its switch, which every write of a set puts back.
std::vector<VariableCase> WrittenAlone() {
    std::vector<VariableCase> cases;
    for (const VariableCase& c : kVariables)
        if (std::string(c.name) != "akt_ds" && std::string(c.name) != "ds_ex")
            cases.push_back(c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryVariable, VariableDriveRoundTrip, ::testing::ValuesIn(WrittenAlone()),
                         CaseName);

// Every variable the sweep above covers, each with the word of a stride through the 16 bits in
// one parameter-set file on disk, written and read back by the file's own functions for each
// drive: a write of the value read back makes the word the value field makes.
class VariableFileRoundTrip : public DriveTest {};

TEST_F(VariableFileRoundTrip, EveryVariableThroughAParameterSetFileOnDisk) {
    const Drive drives[] = {kDrive, {2082, 230, 13.5f}, {2083, 440, 2.0f}, {2081, 230, 275.0f}};
    std::vector<std::string> names;
    for (const VariableCase& c : kVariables)
        if (std::find(names.begin(), names.end(), c.name) == names.end())
            names.push_back(c.name);
    for (const Drive& drive : drives) {
        SCOPED_TRACE(std::to_string(drive.model) + " " + std::to_string(drive.volts) + " V " +
                     std::to_string(drive.amperes) + " A");
        for (int first = 0; first <= 0xFFFF; first += 2113) {
            Renew(settings, SettingsOf(drive));
            TCfgInfo saved(settings, &host);
            std::vector<int> words;
            for (std::size_t i = 0; i < names.size(); ++i) {
                const LogicalVariable& variable = VariableOf(names[i]);
                const int word = (first + 257 * static_cast<int>(i)) & 0xFFFF;
                words.push_back(word);
                CfgEntry entry = EntryOf(names[i], variable);
                entry.value = ReadValue(variable, word, settings);
                saved.entries.push_back(entry);
            }
            std::filesystem::remove(Path("set.par"));
            ASSERT_TRUE(saved.WriteParProfile(Path("set.par")));
            Renew(settings);
            TCfgInfo restored(settings, &host);
            restored.entries = saved.entries;
            for (CfgEntry& e : restored.entries)
                e.value = TypedNumber::Int(0);
            ASSERT_TRUE(restored.ReadParProfile(Path("set.par")));
            ASSERT_EQ(settings.Session.ModelNumber, drive.model);
            ASSERT_EQ(settings.Session.RatedVoltage, drive.volts);
            ASSERT_EQ(settings.Session.RatedCurrent, drive.amperes);
            for (std::size_t i = 0; i < names.size(); ++i) {
                const LogicalVariable& variable = VariableOf(names[i]);
                CfgEntry typed = saved.entries[i];
                TCfgInfo field(settings);
                field.entries = {typed};
                std::string shown;
                korvane::FormatEntryValue(typed, false, &shown, -1);
                const std::optional<int> byField =
                    korvane::CommitEntry208x(field, 0, shown)
                        ? Written(variable, field.entries[0].value, words[i], settings)
                        : std::nullopt;
                ASSERT_EQ(Written(variable, restored.entries[i].value, words[i], settings), byField)
                    << names[i] << " " << words[i] << "\n"
                    << Read("set.par");
            }
        }
    }
}

}  // namespace
