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
#include <string>
#include <vector>

#include "DriveChoice.h"
#include "DriveFixture.h"
#include "RenewedRecord.h"
#include "korvane/drive/LeadingNumbers.h"
#include "korvane/drive/LogicalVariableAccess.h"
#include "korvane/drive/ParaEditorValues.h"
#include "korvane/drive/TCfgInfo.h"
#include "korvane/drive/VariableNames.h"
#include "korvane/drive/VariableWords.h"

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
    entry.flags = cfg::kShown | (variable.perDataSet ? cfg::kDataSet1 : cfg::kConstant);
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
