// The older 208x parameter-set file: one row per line, the address in characters 1 to 6, the
// value in 8 to 18 and a bit mask in 20 to 28, all taken by the 208x location of each entry.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>

#include "korvane/drive/CoreHost.h"
#include "korvane/drive/EntryScaling.h"
#include "korvane/drive/FileKinds.h"
#include "korvane/drive/LeadingNumbers.h"
#include "korvane/drive/ParameterFiles.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TCfgInfo.h"
#include "korvane/drive/VariableLocation.h"
#include "korvane/drive/VariableNames.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/text/NumberText.h"

namespace korvane {

namespace {

// A variable the file has no row for.
constexpr int kNoRowMessage = 400;
constexpr int kNoEntryText = 13180;
// A variable of the description that has no place in the drive's words for its data set.
constexpr int kNoLocation = 13282;

struct ColumnRow {
    std::uint16_t address = 0;
    std::string value;  // as the row writes it, read for the entry that takes the row
    std::uint16_t mask = 0;
};

std::string Column(const std::string& line, std::size_t first, std::size_t width) {
    return first < line.size() ? line.substr(first, width) : std::string();
}

// The hexadecimal number at the start of `text` as "%x" reads it; nothing when there is none
// or it needs more than 64 bits (which "%x" would cut to other digits).
std::optional<unsigned long long> ReadHex(const std::string& text) {
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(start, &end, 16);
    if (end == start || errno == ERANGE)
        return std::nullopt;
    return value;
}

// An address or a mask of a row: nothing when it cannot be read or needs more than the 16 bits
// of the drive's words, where it would name another one.
std::optional<std::uint16_t> ReadWordField(const std::string& text) {
    const std::optional<unsigned long long> value = ReadHex(text);
    if (!value || *value > 0xFFFF)
        return std::nullopt;
    return static_cast<std::uint16_t>(*value);
}

// A row whose address cannot be read counts as address 0, and so does one whose mask is beyond
// 16 bits: no entry takes it for the word or the field it does not name. A mask that cannot be
// read counts as 0. The value is read for the entry that takes the row, by that entry's type.
ColumnRow ReadRow(const std::string& line) {
    ColumnRow row;
    row.value = Column(line, 7, 11);
    const std::string maskText = Column(line, 19, 9);
    const std::optional<std::uint16_t> mask = ReadWordField(maskText);
    const bool maskBeyond = !mask && ReadHex(maskText);
    row.mask = mask.value_or(0);
    if (const std::optional<std::uint16_t> address = ReadWordField(Column(line, 0, 6));
        address && !maskBeyond)
        row.address = *address;
    return row;
}

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The row's value as the decimal number it writes: with 'x', "0x" and hexadecimal digits alone
// (blanks around them), within int; otherwise the row's text as it stands. Nothing for an 'x'
// text of any other form.
std::optional<std::string> ColumnNumber(const std::string& text) {
    if (text.find('x') == std::string::npos)
        return text;
    const std::string_view number = Trimmed(text);
    if (number.size() < 3 || number[0] != '0' || number[1] != 'x')
        return std::nullopt;
    long long value = 0;
    for (const char c : number.substr(2)) {
        const int digit = txt::HexDigitValue(c);
        if (digit < 0 || (value = value * 16 + digit) > INT_MAX)
            return std::nullopt;
    }
    return std::to_string(value);
}

// The value a row gives an entry of `type`, by the one rule of both forms of the file
// (FileTypedValue) on the number the row writes, with the row's own digits for the conversion
// from percent. Refused with the kind the read names the parameter by.
struct ColumnValue {
    TypedNumber number;
    std::optional<txt::ExactDecimal> digits;
};

txt::Refusable<ColumnValue> ReadColumnValue(const std::string& text, char type) {
    const std::optional<std::string> number = ColumnNumber(text);
    const txt::Refusable<TypedNumber> typed = FileTypedValue(number.value_or(std::string()), type);
    if (!typed)
        return typed.Why();
    return ColumnValue{*typed, LeadingDecimal(*number)};
}

// The words holding two byte fields, which the column form addresses by byte.
bool IsByteFieldWord(std::uint16_t address) {
    if (address < 0xB640)
        return false;
    const int base = (address - 0xB640) % 0x70 + 0xB640;
    return base == 0xB674 || base == 0xB67C || base == 0xB67E || base == 0xB682 || base == 0xB686;
}

const ColumnRow* FindRow(const std::vector<ColumnRow>& rows, std::uint16_t address,
                         std::uint16_t mask) {
    std::size_t i = 0;
    while (i < rows.size() && rows[i].address != address)
        ++i;
    if (mask != 0)
        while (i < rows.size() && !(rows[i].address == address && rows[i].mask == mask))
            ++i;
    return i < rows.size() ? &rows[i] : nullptr;
}

// The index of the rated voltage a row gives "nennspg": its volts (230, 400, 440), or the index
// itself; nothing for any other value, which names no rated voltage.
std::optional<int> RatedVoltageIndex(int value) {
    for (int index = 0; index < static_cast<int>(std::size(kRatedVoltages)); ++index)
        if (value == kRatedVoltages[index] || value == index)
            return index;
    return std::nullopt;
}

int PulseFrequencyIndex(int value) {
    return value < 4 ? 0 : value < 8 ? 1 : 2;
}

// Where the row an entry takes stands: the word and the bit mask of its 208x location (a word of
// two byte fields addressed by its byte, without a mask), and the location's value type.
struct RowLocation {
    std::uint16_t address = 0;
    std::uint16_t mask = 0;
    int type = 0;
};

// The row location of `entry`; the status of the lookup (-32: the variable has none).
int LocateRow(const CfgEntry& entry, RowLocation& location) {
    const int located = LookupVariableAddress(entry.address, DataSetIndex(entry.flags),
                                              &location.address, &location.mask, &location.type);
    if (located != 0)
        return located;
    if (IsByteFieldWord(location.address)) {
        if (location.mask == 0xFF00)
            ++location.address;
        location.mask = 0;
    }
    return 0;
}

// The variables whose rows are taken by a rule of their own: the rated voltage and the pulse
// frequency.
struct RuledVariables {
    int nennspg = -1;
    int pfreq = -1;
};

// Takes `row` into `entry`, with the location's value `type`: its value by the one rule of the
// file, its row's digits into `digits`; the rated voltage as its index (its volts into
// `fileVolts`), the pulse frequency as its step. The refusal naming the entry when the row gives
// no value of its type, or a rated voltage of none of the drives.
txt::Refusable<void> TakeRow(CfgEntry& entry, const ColumnRow& row, int type,
                             const RuledVariables& ruled, std::optional<txt::ExactDecimal>& digits,
                             std::optional<int>& fileVolts) {
    entry.flags |= cfg::kFound;  // named by the file
    entry.type = type == 0 ? 'b' : type == 1 ? 'g' : 'f';
    const txt::Refusable<ColumnValue> value = ReadColumnValue(row.value, entry.type);
    if (!value)
        return txt::Refusal{entry.key, value.Why().kind};
    entry.value = value->number;
    digits = value->digits;
    if (entry.address == ruled.nennspg) {
        const std::optional<int> voltage = RatedVoltageIndex(value->number.AsInt());
        if (!voltage)
            return txt::Refusal{entry.key, txt::RefusalKind::BeyondTheField};
        // A row of the rated voltage names it: a write of the file gives it to a drive
        // connected first, so a file of another voltage is taken (CheckFileVoltage).
        fileVolts = kRatedVoltages[*voltage];
        entry.value = TypedNumber::Int(*voltage);
    } else if (entry.address == ruled.pfreq) {
        entry.value = TypedNumber::Int(PulseFrequencyIndex(value->number.AsInt()));
    }
    return {};
}

// An entry the file has no row for: the rated current's code and current from the session,
// 0 for the variables 92 to 99; any other is told (message 400) with the location it has no
// row at, and keeps 0.
void FillEntryWithoutRow(CfgEntry& entry, const DriveSession& session, CoreHost* host,
                         const RowLocation& at) {
    if (entry.key == "nennstrom") {
        entry.type = 'g';
        entry.value = TypedNumber::Int(session.RatedCurrentCode);
    } else if (entry.key == "dynstrom") {
        entry.type = 'f';
        entry.value = TypedNumber::Float(session.RatedCurrent);
    } else if (entry.address >= 92 && entry.address <= 99) {
        entry.type = 'g';
        entry.value = TypedNumber::Int(0);
    } else {
        char location[40];
        std::snprintf(location, sizeof location, "0x%04x .. 0x%04x", at.address, at.mask);
        CoreMessage message = CoreMessage::Text(kWarningCaptionText, kNoRowMessage, kNoEntryText,
                                                rt::MB_OK | rt::MB_ICONEXCLAMATION);
        message.detail = std::string(location) + "\n" + entry.key;
        Report(host, message);
    }
}

// The currents the file gives in percent of the rated-current code `code`: value = 0.01 x code x
// value, on the row's own digits in `taken` where the entry took a row.
void ConvertPercentOfCode(std::vector<CfgEntry>& read,
                          const std::vector<std::optional<txt::ExactDecimal>>& taken, int code) {
    const txt::ExactDecimal hundredthsOfCode{code, 2};
    for (std::size_t index = 0; index < read.size(); ++index) {
        CfgEntry& entry = read[index];
        if (entry.key == "ileer" || entry.key == "imax" || entry.key == "idig1" ||
            entry.key == "idig2" || entry.key == "inom") {
            const std::optional<txt::ExactDecimal> percent =
                taken[index] ? taken[index] : TypedDecimal(entry.value, 'f');
            const std::optional<txt::ExactDecimal> product =
                percent ? txt::ExactProduct(*percent, hundredthsOfCode) : std::nullopt;
            entry.value = TypedNumber::Float(product ? txt::NearestFloat(*product)
                                                     : 0.01f * static_cast<float>(code) *
                                                           entry.value.AsFloat());
        }
    }
}

}  // namespace

ParFileReading TCfgInfo::ReadColumnLines(const std::vector<std::string>& lines) {
    std::vector<ColumnRow> rows;
    rows.reserve(lines.size());
    for (const std::string& line : lines)
        rows.push_back(ReadRow(line));
    const int nennspg = FindVariableId("nennspg");
    const int pfreq = FindVariableId("pfreq");
    // The row values the entries took, for the conversion from percent.
    std::vector<std::optional<txt::ExactDecimal>> taken(entries.size());
    // The values go into a copy of the entries, which replaces them, and a rated voltage the file
    // gives is taken, only once every row is: a file refused at any row leaves the entries and
    // the drive's identity as they were.
    std::vector<CfgEntry> read = entries;
    std::optional<int> fileVolts;
    for (std::size_t index = 0; index < read.size(); ++index) {
        CfgEntry& entry = read[index];
        entry.flags &= ~cfg::kFound;
        // Zero in every type. An entry the file leaves out keeps the type of its description,
        // by which its limits are read.
        entry.value = TypedNumber::Int(0);
        RowLocation location;
        const int located = LocateRow(entry, location);
        if (located == -32)
            continue;
        if (located != 0)
            return FileFault(Language(), kNoLocation, {entry.key});
        // Variables without a word of their own are never taken from a row.
        if (const ColumnRow* row =
                location.address != 0 ? FindRow(rows, location.address, location.mask) : nullptr) {
            if (const txt::Refusable<void> took =
                    TakeRow(entry, *row, location.type, {nennspg, pfreq}, taken[index], fileVolts);
                !took)
                return took;
            continue;
        }
        FillEntryWithoutRow(entry, settings_->Session, host_, location);
    }
    ConvertPercentOfCode(read, taken, settings_->Session.RatedCurrentCode);
    // Without a row of the rated voltage the set's is the drive's.
    TakeUnnamedRatedVoltage(read, settings_->Session.RatedVoltage);
    if (fileVolts && !settings_->Session.Connected())
        settings_->Session.TakeRatedVoltage(*fileVolts);
    entries = std::move(read);
    return {};
}

}  // namespace korvane
