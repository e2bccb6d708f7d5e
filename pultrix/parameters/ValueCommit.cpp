#include "pultrix/parameters/ValueCommit.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "platform/text/ExactDecimal.h"
#include "platform/text/NumberText.h"
#include "pultrix/description/FixedDecimalText.h"
#include "pultrix/description/NumberFromText.h"
#include "pultrix/description/VdxIntCodec.h"
#include "pultrix/parameters/HexValue.h"
#include "pultrix/parameters/RowDescription.h"
#include "pultrix/parameters/StoreGridValue.h"
#include "pultrix/parameters/WideValue.h"

namespace pultrix {

namespace {

namespace pf = parameter_field;

constexpr int kChainName = 27;
constexpr int kChainPosition = 28;
constexpr int kChainFactor = 29;
constexpr std::int64_t kLowestRegisterValue = -32768;
constexpr std::int64_t kHighestRegisterValue = 65535;

// Raised by a check that refuses the commit; the message says why.
struct Refusal {
    std::string message;
};

CommitResult Refused(std::string message) {
    CommitResult result;
    result.status = CommitStatus::Refused;
    result.message = std::move(message);
    return result;
}

std::string Field(const std::string& line, int n) {
    return DescriptionField(line, n);
}

// A whole-number field; `blank` for an empty one.
std::int32_t IntegerField(const std::string& line, int n, std::int32_t blank, const char* what) {
    const std::string text = Field(line, n);
    if (IsBlankField(text))
        return blank;
    const std::optional<std::int32_t> value = txt::TryStrToInt(text);
    if (!value)
        throw Refusal{std::string("The ") + what + " \"" + text + "\" is no whole number"};
    return *value;
}

// value x factor from their decimal digits, truncated toward zero only between two steps.
std::int64_t RawProduct(const txt::ExactDecimal& value, const txt::ExactDecimal& factor) {
    const std::optional<std::int64_t> product = txt::TruncatedProduct(value, factor);
    if (!product)
        throw Refusal{"The value is out of range"};
    return *product;
}

std::int64_t RawProduct(std::int64_t value, const txt::ExactDecimal& factor) {
    return RawProduct(txt::ExactDecimalOf(value), factor);
}

void CheckRegisterRange(std::int64_t raw, const std::string& menu) {
    if (raw < kLowestRegisterValue || raw > kHighestRegisterValue)
        throw Refusal{"The register value " + txt::IntToStr(raw) + " of " + menu +
                      " does not fit a register"};
}

// A number of two registers is read back as a signed 32-bit number.
void CheckWideRange(std::int64_t raw, const std::string& menu) {
    if (raw < INT32_MIN || raw > INT32_MAX)
        throw Refusal{"The value " + txt::IntToStr(raw) + " of " + menu +
                      " does not fit its two registers"};
}

// The row, set column, description line and register reference the commits share.
struct Target {
    int row = 0;
    int column = 4;
    std::string line;
    std::int32_t reference = 0;
};

Target Locate(const CommitInputs& in, int position) {
    Target t;
    t.row = in.row;
    t.column = std::clamp(in.column, 4, 7);
    t.line = in.data->descriptions.lines.size() > static_cast<std::size_t>(position) && position > 0
                 ? in.data->descriptions.lines[static_cast<std::size_t>(position)]
                 : std::string();
    if (Field(t.line, pf::kOneValueForAllSets) == "Y")
        t.column = 4;
    if (in.connected) {
        std::int32_t address = 0;
        try {
            address = NumberFromText(Field(t.line, pf::kAddress));
        } catch (const txt::EConvertError&) {
            throw Refusal{"The register address \"" + Field(t.line, pf::kAddress) +
                          "\" is no number"};
        }
        t.reference = address == 0 ? 0 : address + in.setIncrement * (t.column - 4);
    }
    return t;
}

// Saves the cell's old texts in the write and writes the new ones.
void WriteCell(const CommitInputs& in, const Target& t, CommitResult& result,
               const std::string& shown, const std::string& raw) {
    ParameterTable& table = in.data->table;
    CommittedWrite& write = result.write;
    write.oldValue = table.Cell(t.column + 4, t.row);
    write.oldText = table.Cell(t.column, t.row);
    write.row = t.row;
    write.setColumn = t.column;
    write.reference = t.reference;
    write.menu = Field(t.line, pf::kMenu);
    write.value = raw;
    table.SetCell(t.column + 4, t.row, raw);
    table.SetCell(t.column, t.row, shown);
    result.status = CommitStatus::Committed;
}

double NumberOf(const std::string& text, const char* what) {
    const std::optional<double> value = txt::TryStrToFloat(text);
    if (!value)
        throw Refusal{std::string("The ") + what + " \"" + text + "\" is no number"};
    return *value;
}

// A decimal text held as its digits, so that a value times its gain truncates to what the text
// says (0,53 x 100 is 53).
txt::ExactDecimal ExactOf(const std::string& text, const char* what) {
    NumberOf(text, what);
    const std::optional<txt::ExactDecimal> value = txt::ParseExactDecimal(text);
    if (!value)
        throw Refusal{std::string("The ") + what + " \"" + text +
                      "\" has more digits than a value can hold"};
    return *value;
}

// One linked parameter offered a lower limit: its menu cell, value and raw value.
struct ChainOffer {
    std::string menu;
    double value = 0;
    std::int64_t raw = 0;
};

std::vector<ChainOffer> ChainOffers(const CommitInputs& in, const std::string& line, double shown,
                                    std::int64_t raw) {
    std::vector<ChainOffer> offers;
    const std::string key = Field(line, kChainName);
    if (IsBlankField(key))
        return offers;
    const std::int32_t start = IntegerField(line, kChainPosition, 0, "chain position");
    const ParameterDescriptions& descriptions = in.data->descriptions;
    // The factor as written for the raw values, as a number for the shown ones.
    txt::ExactDecimal k = txt::ExactDecimalOf(1);
    double kNumber = 1;
    double v = shown;
    std::int64_t w = raw;
    for (int n = 1;; ++n) {
        v = v * kNumber;
        w = RawProduct(w, k);
        bool found = false;
        for (int row = 1; row <= descriptions.ParameterCount(); ++row) {
            const std::string& member = descriptions.DataLine(row);
            if (Field(member, kChainName) != key ||
                txt::TryStrToInt(Field(member, kChainPosition)) != start + n)
                continue;
            found = true;
            const std::string factor = Field(member, kChainFactor);
            k = ExactOf(factor, "chain factor");
            kNumber = NumberOf(factor, "chain factor");
            ChainOffer offer{Field(member, pf::kMenu), v * kNumber, RawProduct(w, k)};
            CheckRegisterRange(offer.raw, Field(member, pf::kMenu));
            offers.push_back(offer);
        }
        if (!found)
            return offers;
    }
}

// The pole count of a motor whose frequency or speed changed: the largest even count whose
// synchronous speed is not below the rated speed; nothing when none passes.
struct PoleUpdate {
    std::string menuCell;
    int poles = 0;
};

std::optional<PoleUpdate> PoleCount(const CommitInputs& in, const Target& t,
                                    const std::string& shownText) {
    const ParameterDescriptions& descriptions = in.data->descriptions;
    const ParameterTable& table = in.data->table;
    auto valueOf = [&](const char* kind, std::optional<std::int32_t>& value) {
        for (int row = 1; row <= descriptions.ParameterCount(); ++row) {
            if (Field(descriptions.DataLine(row), pf::kTypeName) != kind)
                continue;
            const std::string text = row == t.row ? shownText : table.Cell(t.column, row);
            try {
                value = NumberFromText(text);
            } catch (const txt::EConvertError&) {
                throw Refusal{"The value \"" + text + "\" of the pole calculation is no number"};
            }
            return;
        }
    };
    std::optional<std::int32_t> f;
    std::optional<std::int32_t> n;
    valueOf("Gen_Poles_Freq", f);
    valueOf("Gen_Poles_Speed", n);
    std::string polesCell;
    for (int row = 1; row <= descriptions.ParameterCount(); ++row)
        if (Field(descriptions.DataLine(row), pf::kTypeName) == "Poles")
            polesCell = table.Cell(0, row);
    if (!f || !n || polesCell.empty())
        return std::nullopt;
    int poles = 0;
    for (int p = 2; p <= 144; p += 2)
        if (static_cast<std::int64_t>(*f) * 120 / p >= *n)
            poles = p;
    if (poles == 0)
        return std::nullopt;  // no count passes: the table keeps its value
    return PoleUpdate{polesCell, poles};
}

// The register form of the raw value `raw` = value x `gain`: each rule the inverse of how the
// import shows the register, so that a value shown and committed unchanged gives back the
// register it was read from.
std::int64_t AdjustedRaw(const CommitInputs& in, const std::string& line, std::int64_t raw,
                         std::int32_t gain, double shown) {
    const std::int64_t onStep = raw;
    const std::string type = Field(line, pf::kFormat);
    // Signed registers hold a negative value in two's complement, as the import reads them:
    // "S_Int", and "N" or a row without a type when it has a gain.
    const bool readSigned = type == "S_Int" || ((type == "N" || IsBlankField(type)) &&
                                                !IsBlankField(Field(line, pf::kGain)));
    if (readSigned && raw < 0)
        raw += 65536;
    if (Field(line, pf::kOffset) == "Y") {
        // The high range: a register above 32768 counts (register - 32768) x 100 (x 1 on an
        // "SLQ" panel). Values up to 32768 are held as they are, so none loses its last digits.
        if (in.panelType == "SLQ")
            raw += 32768;
        else if (raw > 32768)
            raw = raw / 100 + 32768;  // x 0,01, truncated toward zero
    }
    if (Field(line, pf::kTypeName) == "Ref%") {
        const std::optional<txt::ExactDecimal> maximum =
            txt::ParseExactDecimal(in.referenceMaximum);
        if (!maximum || maximum->digits == 0)
            throw Refusal{"The reference maximum is not known yet"};
        // The percentage of the maximum, the inverse of the import's register x 100 / maximum:
        // maximum x (raw / gain) x 0,01. Truncating maximum x raw first and then its whole-number
        // division by 100 x gain gives the same as truncating the exact quotient once.
        raw = RawProduct(*maximum, txt::ExactDecimalOf(onStep)) / (std::int64_t{100} * gain);
    }
    if (type == "E") {
        try {
            // Numbers that need no scaling come back above 65535: the register takes the low
            // 16 bits.
            raw = FloatToRegister(shown) & 0xFFFF;
        } catch (const std::out_of_range&) {
            throw Refusal{"The value " + txt::FloatToStr(shown) + " has no exponent form"};
        }
    }
    return raw;
}

CommitResult NumberCommit(const CommitInputs& in, const std::string& entry,
                          const std::string& minText, const std::string& maxText) {
    const Target t = Locate(in, 2 * in.row - 1);
    std::int32_t gain = IntegerField(t.line, pf::kGain, 1, "gain");
    if (gain == 0)
        gain = 1;
    const std::int32_t decimals = IntegerField(t.line, pf::kDecimals, 0, "number of decimals");
    const bool hex = ShowsHexValue(t.line);
    const bool wide = HoldsWideValue(t.line);
    CommitResult result;
    // The entry as its digits (for the raw value) and as a number (for the range and the shown
    // value).
    txt::ExactDecimal value;
    double number = 0;
    if (hex) {
        // The table shows this register in hexadecimal: it is read back so, unscaled.
        const std::optional<std::int32_t> hexNumber = HexRegisterValue(entry);
        if (!hexNumber)
            throw Refusal{"\"" + entry + "\" is no hexadecimal register value"};
        result.editorText = entry;
        value = txt::ExactDecimalOf(*hexNumber);
        number = *hexNumber;
    } else {
        try {
            result.editorText = FixedDecimalText(entry, static_cast<std::int16_t>(decimals));
        } catch (const txt::EConvertError&) {
            throw Refusal{"\"" + entry + "\" is no number"};
        }
        number = NumberOf(result.editorText, "entry");
        value = ExactOf(result.editorText, "entry");
    }
    const double minimum = NumberOf(minText, "minimum");
    const double maximum = NumberOf(maxText, "maximum");
    if (number < minimum || number > maximum) {
        result.status = CommitStatus::Dropped;
        return result;
    }
    const std::string menu = Field(t.line, pf::kMenu);
    std::int64_t raw = 0;
    double shown = number;
    std::int32_t stepGain = 1;
    if (hex || Field(t.line, pf::kFormat) == "E") {
        raw = RawProduct(value, txt::ExactDecimalOf(1));
    } else {
        // A value on the gain's step gives exactly that step; only what lies between two steps
        // is truncated toward zero.
        raw = RawProduct(value, txt::ExactDecimalOf(gain));
        shown = static_cast<double>(raw) / gain;
        stepGain = gain;
    }
    if (wide)
        CheckWideRange(raw, menu);
    else
        CheckRegisterRange(raw, menu);
    const std::vector<ChainOffer> offers = ChainOffers(in, t.line, shown, raw);
    // A number of two registers and a hexadecimal register are held as they are.
    if (!wide && !hex) {
        raw = AdjustedRaw(in, t.line, raw, stepGain, shown);
        CheckRegisterRange(raw, menu);
    }
    const std::string shownText =
        hex ? HexRegisterText(static_cast<std::int32_t>(raw))
            : FixedDecimalText(txt::FloatToStr(shown), static_cast<std::int16_t>(decimals));
    std::optional<PoleUpdate> poles;
    const std::string kind = Field(t.line, pf::kTypeName);
    if (kind == "Gen_Poles_Freq" || kind == "Gen_Poles_Speed")
        poles = PoleCount(in, t, shownText);

    // Every input is checked: from here on the table changes.
    ParameterTable& table = in.data->table;
    for (const ChainOffer& offer : offers) {
        const int row = table.FindMenuRow(offer.menu);
        const std::string before = row ? table.Cell(t.column, row) : std::string();
        StoreGridValue(table, ParameterTable::MenuCellText(offer.menu), t.column, offer.value,
                       static_cast<std::int32_t>(offer.raw), true);
        if (row && table.Cell(t.column, row) != before)
            result.loweredMembers.push_back(offer.menu);
    }
    WriteCell(in, t, result, shownText, txt::IntToStr(raw));
    if (poles)
        StoreGridValue(table, poles->menuCell, t.column, poles->poles,
                       static_cast<std::int32_t>(poles->poles) * gain, false);
    result.write.registers = 1;
    if (wide) {
        // The table holds the one number; the drive gets its two registers, high word first.
        result.write.registers = 2;
        result.write.value = WideDataText(txt::IntToStr(raw)).value_or(result.write.value);
    }
    result.gain = gain;
    return result;
}

CommitResult ListCommit(const CommitInputs& in, int itemIndex, int itemCount,
                        const std::string& itemText, int position, int positions) {
    if (itemIndex < 0 || itemIndex >= itemCount)
        return CommitResult{};  // typed text that is no entry: nothing to take over
    const int found =
        FindDescriptionPosition(in.data->descriptions, in.data->table.Cell(0, in.row));
    if (found == 0)
        throw Refusal{"No description carries the menu number " + in.data->table.Cell(0, in.row)};
    const Target t = Locate(in, found);
    std::int32_t base = 0;
    try {
        base = NumberFromText(Field(t.line, pf::kMinimum));
    } catch (const txt::EConvertError&) {
        throw Refusal{"The list base \"" + Field(t.line, pf::kMinimum) + "\" is no number"};
    }
    std::int64_t value = static_cast<std::int64_t>(itemIndex) + base;
    if (Field(t.line, pf::kSpecialValue) == "Y")
        value = Field(t.line, pf::kFormat) == "E" ? 34815 - itemIndex : itemIndex - 1;
    if (Field(t.line, pf::kListShift) == "Y" && itemIndex == 0)
        value += 1;
    CheckRegisterRange(value, Field(t.line, pf::kMenu));

    CommitResult result;
    const ParameterTable& table = in.data->table;
    if (position == 0) {
        WriteCell(in, t, result, itemText, txt::IntToStr(value));
        result.write.registers = 1;
        return result;
    }
    // One character per element in the shown column, one number per element followed by ':'
    // in the format column.
    std::string shown = table.Cell(t.column, t.row);
    if (position < 1 || position > positions || position > static_cast<int>(shown.size()))
        throw Refusal{"Element " + std::to_string(position) + " is not one of the value's " +
                      std::to_string(shown.size()) + " elements"};
    std::vector<std::string> numbers;
    const std::string& rawText = table.Cell(t.column + 4, t.row);
    std::string item;
    for (char ch : rawText) {
        if (ch == ':' || ch == ';') {
            numbers.push_back(item);
            item.clear();
        } else {
            item += ch;
        }
    }
    if (!item.empty())
        numbers.push_back(item);
    numbers.resize(std::max(numbers.size(), shown.size()), "0");
    const std::size_t elements = shown.size();
    shown.replace(static_cast<std::size_t>(position - 1), 1, itemText);
    numbers[static_cast<std::size_t>(position - 1)] = txt::IntToStr(value);
    std::string raw;
    for (const std::string& number : numbers)
        raw += number + ":";
    WriteCell(in, t, result, shown, raw);
    result.write.registers = static_cast<int>(elements);
    return result;
}

CommitResult PartCommit(const CommitInputs& in, const std::vector<std::string>& parts) {
    const Target t = Locate(in, 2 * in.row - 1);
    for (const std::string& part : parts) {
        const std::optional<std::int32_t> number = txt::TryStrToInt(part);
        if (!number || *number < 0 || *number > 65535)
            throw Refusal{"\"" + part + "\" is no whole number from 0 to 65535"};
    }
    std::string text;
    if (Field(t.line, pf::kFormat) == "T") {
        for (std::size_t i = 0; i < parts.size() && i < 3; ++i)
            text += (i ? ":" : "") + parts[i];
    } else {
        const std::string separator = Field(t.line, pf::kSeparator).substr(0, 1);
        for (std::size_t i = 0; i < parts.size() && i < 3; ++i)
            text += parts[i] + separator;
        if (parts.size() == 4)
            text += parts[3];
    }
    CommitResult result;
    WriteCell(in, t, result, text, text);
    result.write.registers = static_cast<int>(std::min<std::size_t>(parts.size(), 4));
    return result;
}

template <typename Commit>
CommitResult Guarded(const CommitInputs& in, Commit commit) {
    if (in.data == nullptr || in.row < 1 || in.row >= in.data->table.RowCount())
        return CommitResult{};
    try {
        return commit();
    } catch (const Refusal& refusal) {
        return Refused(refusal.message);
    }
}

}  // namespace

CommitResult CommitNumberValue(const CommitInputs& inputs, const std::string& entry,
                               const std::string& minText, const std::string& maxText) {
    if (entry.empty() || maxText.empty())
        return CommitResult{};
    return Guarded(inputs, [&] { return NumberCommit(inputs, entry, minText, maxText); });
}

CommitResult CommitListChoice(const CommitInputs& inputs, int itemIndex, int itemCount,
                              const std::string& itemText, int position, int positions) {
    return Guarded(inputs, [&] {
        return ListCommit(inputs, itemIndex, itemCount, itemText, position, positions);
    });
}

CommitResult CommitPartValue(const CommitInputs& inputs, const std::vector<std::string>& parts) {
    if (parts.empty())
        return CommitResult{};
    return Guarded(inputs, [&] { return PartCommit(inputs, parts); });
}

}  // namespace pultrix
