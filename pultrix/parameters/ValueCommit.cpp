#include "pultrix/parameters/ValueCommit.h"

#include <algorithm>
#include <cstdint>

#include "platform/text/ExactDecimal.h"
#include "platform/text/NumberText.h"
#include "pultrix/description/FixedDecimalText.h"
#include "pultrix/description/NumberFromText.h"
#include "pultrix/description/RowCodec.h"
#include "pultrix/parameters/CellEditors.h"
#include "pultrix/parameters/RowDescription.h"
#include "pultrix/parameters/RowFormOf.h"
#include "pultrix/parameters/StoreGridValue.h"

namespace pultrix {

namespace {

namespace pf = parameter_field;

constexpr int kChainName = 27;
constexpr int kChainPosition = 28;
constexpr int kChainFactor = 29;

// Thrown by a check that refuses the commit, from any depth; the commit returns it (Guarded).
using txt::Refusal;

std::string Field(const std::string& line, int n) {
    return DescriptionField(line, n);
}

// The row, set column, description line and register reference the commits share.
struct Target {
    int row = 0;
    int column = 4;
    int position = 0;
    std::string line;
    std::int32_t reference = 0;
};

Target Locate(const CommitInputs& in, int position) {
    Target t;
    t.row = in.row;
    t.column = std::clamp(in.column, 4, 7);
    t.position = position;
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

FormContext ContextOf(const CommitInputs& in) {
    return {in.panelType, in.referenceMaximum};
}

// The form of the row whose data line is at `position`; a description no number can be read
// from refuses the commit.
RowForm FormAt(const CommitInputs& in, int position) {
    try {
        return RowFormOf(in.data->descriptions, position, ContextOf(in));
    } catch (const txt::EConvertError& error) {
        throw Refusal{error.what()};
    }
}

// What the drive gets for the format value `raw` beside the shown text `shown`: the one gate
// holds the registers to what the cell shows, inside the range the number editor shows for the
// row on this table; a value it refuses refuses the commit.
WireValue SentWire(const CommitInputs& in, const Target& t, const RowForm& form,
                   const std::string& shown, const std::string& raw) {
    const RangeInputs range{.data = in.data,
                            .line = t.line,
                            .position = t.position,
                            .setColumn = t.column,
                            .ratedCurrent = in.ratedCurrent,
                            .ratedPower = in.ratedPower};
    const txt::Refusable<WireValue> wire = WireText(form, raw, shown, SentValueRange(form, range));
    if (!wire)
        throw wire.Why().reason.empty()
            ? Refusal{"The value \"" + raw + "\" of " + form.menu + " is no register value"}
            : wire.Why();
    return *wire;
}

// Saves the cell's old texts in the write and writes the new ones; the write carries `wire`,
// what the drive gets for the format value.
void WriteCell(const CommitInputs& in, const Target& t, CommitResult& result, const WireValue& wire,
               const std::string& shown, const std::string& raw) {
    ParameterTable& table = in.data->table;
    CommittedWrite& write = result.write;
    write.oldValue = table.Cell(t.column + 4, t.row);
    write.oldText = table.Cell(t.column, t.row);
    write.row = t.row;
    write.setColumn = t.column;
    write.reference = t.reference;
    write.menu = Field(t.line, pf::kMenu);
    write.value = wire.text;
    write.registers = wire.registers;
    table.SetCell(t.column + 4, t.row, raw);
    table.SetCell(t.column, t.row, shown);
    result.status = CommitStatus::Committed;
}

// The gate's check, then the cell written: for a commit that changes no other cell first.
void SendCell(const CommitInputs& in, const Target& t, const RowForm& form, CommitResult& result,
              const std::string& shown, const std::string& raw) {
    WriteCell(in, t, result, SentWire(in, t, form, shown, raw), shown, raw);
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

// What a number held in a row reads as: the registers' shown text and format value.
struct HeldValue {
    SteppedValue stepped;
    RowReading reading;
};

HeldValue Hold(const RowForm& form, const SteppedValue& stepped, const std::string& entry) {
    return {stepped, ReadRow(form, HeldRegisters(form, stepped, entry).Value())};
}

// One linked parameter offered a lower limit: its menu, and the value as its own row holds it.
struct ChainOffer {
    std::string menu;
    HeldValue held;
};

// The linked parameters whose limit follows the edited value, each offered the value of the
// member before it (the edited one for the first) times its factor, on its own row's step and in
// its own register form, so that it shows what its format value holds. A member whose offer
// would not lower it is not checked: its register keeps what it holds.
std::vector<ChainOffer> ChainOffers(const CommitInputs& in, const Target& t,
                                    const SteppedValue& edited) {
    const std::string& line = t.line;
    std::vector<ChainOffer> offers;
    const std::string key = Field(line, kChainName);
    if (IsBlankField(key))
        return offers;
    const std::optional<std::int32_t> start = txt::TryStrToInt(Field(line, kChainPosition));
    if (!start && !IsBlankField(Field(line, kChainPosition)))
        throw Refusal{"The chain position \"" + Field(line, kChainPosition) +
                      "\" is no whole number"};
    const ParameterDescriptions& descriptions = in.data->descriptions;
    const ParameterTable& table = in.data->table;
    SteppedValue previous = edited;
    for (int n = 1;; ++n) {
        std::optional<SteppedValue> last;
        for (int row = 1; row <= descriptions.ParameterCount(); ++row) {
            const std::string& member = descriptions.DataLine(row);
            if (Field(member, kChainName) != key ||
                txt::TryStrToInt(Field(member, kChainPosition)) != start.value_or(0) + n)
                continue;
            const std::string menu = Field(member, pf::kMenu);
            const RowForm form = FormAt(in, 2 * row - 1);
            const std::optional<txt::ExactDecimal> value =
                txt::ExactProduct(txt::ExactDecimalOf(previous.onStep),
                                  ExactOf(Field(member, kChainFactor), "chain factor"));
            if (!value)
                throw Refusal{"The linked value of " + menu + " is out of range"};
            const SteppedValue stepped = StepValue(form, *value, previous.scale).Value();
            last = stepped;
            const int tableRow = table.FindMenuRow(menu);
            const std::optional<double> current =
                tableRow ? txt::TryStrToFloat(table.Cell(t.column, tableRow)) : std::nullopt;
            if (!current || !(stepped.number < *current))
                continue;
            offers.push_back({menu, Hold(form, stepped, txt::FloatToStr(stepped.number))});
        }
        if (!last)
            return offers;
        previous = *last;
    }
}

// The pole count of a motor whose frequency or speed changed: the largest even count whose
// synchronous speed is not below the rated speed, held in the pole count's own row; nothing when
// none passes.
struct PoleUpdate {
    std::string menuCell;
    int poles = 0;
    RowReading reading;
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
    int polesRow = 0;
    for (int row = 1; row <= descriptions.ParameterCount(); ++row)
        if (Field(descriptions.DataLine(row), pf::kTypeName) == "Poles")
            polesRow = row;
    if (!f || !n || polesRow == 0 || table.Cell(0, polesRow).empty())
        return std::nullopt;
    int poles = 0;
    for (int p = 2; p <= 144; p += 2)
        if (static_cast<std::int64_t>(*f) * 120 / p >= *n)
            poles = p;
    if (poles == 0)
        return std::nullopt;  // no count passes: the table keeps its value
    const RowForm form = FormAt(in, 2 * polesRow - 1);
    const SteppedValue stepped = StepValue(form, txt::ExactDecimalOf(poles), 1).Value();
    return PoleUpdate{table.Cell(0, polesRow), poles,
                      Hold(form, stepped, std::to_string(poles)).reading};
}

CommitResult NumberCommit(const CommitInputs& in, const std::string& entry,
                          const std::string& minText, const std::string& maxText) {
    const Target t = Locate(in, 2 * in.row - 1);
    const RowForm form = FormAt(in, t.position);
    CommitResult result;
    // The entry as its digits (for the registers) and as a number (for the range).
    double number = 0;
    if (EntersHex(form)) {
        result.editorText = entry;
    } else {
        try {
            result.editorText = FixedDecimalText(entry, EntryDecimals(form));
        } catch (const txt::EConvertError&) {
            throw Refusal{"\"" + entry + "\" is no number"};
        }
        number = NumberOf(result.editorText, "entry");
    }
    const txt::ExactDecimal value = EntryValue(form, result.editorText).Value();
    if (EntersHex(form))
        number = static_cast<double>(value.digits);
    const double minimum = NumberOf(minText, "minimum");
    const double maximum = NumberOf(maxText, "maximum");
    if (number < minimum || number > maximum)
        throw Refusal{"\"" + entry + "\" is no number from " + minText + " to " + maxText};
    // The registers the row's reading shows as the value, inside the range (a number beside a
    // special value's list that reads as one of its texts is chosen from the list).
    const std::vector<std::uint16_t> registers =
        TypedRegisters(form, result.editorText, {minText, maxText}).Value();
    const RowReading reading = ReadRow(form, registers);
    // The values that follow it are offered what the row holds.
    const std::optional<txt::ExactDecimal> shownNumber = txt::ParseExactDecimal(reading.shown);
    const HeldValue held{StepValue(form, shownNumber.value_or(value), 1).Value(), reading};
    // Values that follow the edited one change only the table; a value the drive gets at once
    // leaves them as the drive holds them, so that the connected unit's table shows the drive.
    std::vector<ChainOffer> offers;
    std::optional<PoleUpdate> poles;
    if (!in.online) {
        offers = ChainOffers(in, t, held.stepped);
        const std::string kind = Field(t.line, pf::kTypeName);
        if (kind == "Gen_Poles_Freq" || kind == "Gen_Poles_Speed")
            poles = PoleCount(in, t, held.reading.shown);
    }

    // The gate checks the value against the table as the editor saw it, before the values that
    // follow it change.
    const WireValue wire = SentWire(in, t, form, held.reading.shown, held.reading.format);

    // Every input is checked: from here on the table changes.
    ParameterTable& table = in.data->table;
    for (const ChainOffer& offer : offers)
        StoreGridValue(table, ParameterTable::MenuCellText(offer.menu), t.column,
                       offer.held.stepped.number, offer.held.reading.format, true,
                       offer.held.reading.shown);
    WriteCell(in, t, result, wire, held.reading.shown, held.reading.format);
    if (poles)
        StoreGridValue(table, poles->menuCell, t.column, poles->poles, poles->reading.format, false,
                       poles->reading.shown);
    result.gain = form.gain;
    return result;
}

// The registers of a list of several elements with element `position` (1 to its `positions`, in
// the order the shown text and the format value hold them: from the last register to the first)
// made `word`, the others as the format value holds them.
std::vector<std::uint16_t> WithElement(const RowForm& form, const std::string& format, int position,
                                       int positions, std::uint16_t word) {
    if (position < 1 || position > std::min(positions, form.registers))
        throw Refusal{"Element " + std::to_string(position) + " is not one of the value's " +
                      std::to_string(form.registers) + " elements"};
    std::optional<std::vector<std::uint16_t>> words = FormatRegisters(form, format);
    if (!words || static_cast<int>(words->size()) != form.registers)
        throw Refusal{"The value \"" + format + "\" of " + form.menu +
                      " holds no register for each of its " + std::to_string(form.registers) +
                      " elements"};
    (*words)[static_cast<std::size_t>(form.registers - position)] = word;
    return std::move(*words);
}

CommitResult ListCommit(const CommitInputs& in, int itemIndex, int itemCount, int position,
                        int positions) {
    if (itemIndex < 0 || itemIndex >= itemCount)
        return CommitResult{};  // typed text that is no entry: nothing to take over
    const int found =
        FindDescriptionPosition(in.data->descriptions, in.data->table.Cell(0, in.row));
    if (found == 0)
        throw Refusal{"No description carries the menu number " + in.data->table.Cell(0, in.row)};
    const Target t = Locate(in, found);
    const RowForm form = FormAt(in, found);
    // The register the row's reading shows as the chosen entry; the cell then shows what the
    // registers read as, as a fresh import shows them.
    const std::uint16_t word = EntryRegister(form, itemIndex).Value();
    std::vector<std::uint16_t> words = {word};
    if (position != 0 || form.registers > 1)
        words =
            WithElement(form, in.data->table.Cell(t.column + 4, t.row), position, positions, word);
    const RowReading reading = ReadRow(form, words);
    CommitResult result;
    SendCell(in, t, form, result, reading.shown, reading.format);
    return result;
}

CommitResult PartCommit(const CommitInputs& in, const std::vector<std::string>& parts) {
    const Target t = Locate(in, 2 * in.row - 1);
    const RowForm form = FormAt(in, t.position);
    // A part left as the editor opened it keeps its register, so editing one part changes no
    // other register, whatever the others' texts can give back.
    std::vector<std::optional<std::uint16_t>> kept;
    const std::string& format = in.data->table.Cell(t.column + 4, t.row);
    const std::optional<std::vector<std::uint16_t>> words = FormatRegisters(form, format);
    if (form.composition == Composition::Separated && words &&
        static_cast<int>(words->size()) == form.registers) {
        const std::array<std::string, 4> opened =
            PartFields(form, in.data->table.Cell(t.column, t.row), format);
        for (std::size_t i = 0; i < words->size(); ++i)
            kept.push_back(i < parts.size() && i < opened.size() && parts[i] == opened[i]
                               ? std::optional<std::uint16_t>((*words)[i])
                               : std::nullopt);
    }
    const RowReading reading = ReadRow(form, TypedPartRegisters(form, parts, kept).Value());
    CommitResult result;
    SendCell(in, t, form, result, reading.shown, reading.format);
    return result;
}

// The commit's result, or the refusal one of its checks threw.
template <typename Commit>
txt::Refusable<CommitResult> Guarded(const CommitInputs& in, Commit commit) {
    if (in.data == nullptr || in.row < 1 || in.row >= in.data->table.RowCount())
        return CommitResult{};
    return txt::CatchRefusal(commit);
}

}  // namespace

txt::Refusable<CommitResult> CommitNumberValue(const CommitInputs& inputs, const std::string& entry,
                                               const std::string& minText,
                                               const std::string& maxText) {
    if (entry.empty() || maxText.empty())
        return CommitResult{};
    return Guarded(inputs, [&] { return NumberCommit(inputs, entry, minText, maxText); });
}

txt::Refusable<CommitResult> CommitListChoice(const CommitInputs& inputs, int itemIndex,
                                              int itemCount, int position, int positions) {
    return Guarded(inputs,
                   [&] { return ListCommit(inputs, itemIndex, itemCount, position, positions); });
}

txt::Refusable<CommitResult> CommitPartValue(const CommitInputs& inputs,
                                             const std::vector<std::string>& parts) {
    if (parts.empty())
        return CommitResult{};
    return Guarded(inputs, [&] { return PartCommit(inputs, parts); });
}

}  // namespace pultrix
