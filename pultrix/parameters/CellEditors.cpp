/*
 * Decides, from a parameter's description line and row form, which in-place editor a table cell
 * gets and where it lies. It also filters typed numbers, splits times and multi-register values
 * into fields, picks the list entries offered, works out the range a number shows and is sent
 * within, and opens or closes group rows. Ranges flow from ShowParameterRange or SentValueRange
 * through RangeOf. RangeOf starts from the description's Min and Max, lets ChainLimit replace each
 * from a rated value or another row's table cell scaled by CutProduct, then formats both with
 * Decimals. ToggleGroup changes a ParameterTable's row visibility and first-column mark in place.
 */
#include "pultrix/parameters/CellEditors.h"

#include <algorithm>
#include <utility>

#include "platform/text/ExactDecimal.h"
#include "platform/text/NumberText.h"
#include "pultrix/description/FixedDecimalText.h"
#include "pultrix/description/NumberFromText.h"
#include "pultrix/description/RowCodec.h"
#include "pultrix/description/RowTexts.h"
#include "pultrix/description/TextFields.h"
#include "pultrix/parameters/RowDescription.h"
#include "pultrix/parameters/RowFormOf.h"

namespace pultrix {

namespace {

namespace pf = parameter_field;

// Description field numbers where the maximum's and the minimum's chain names lie; ChainLimit
// reads the chain's position and factor from the two fields after each.
constexpr int kMaxChainName = 27;
constexpr int kMinChainName = 31;

// A description number; `fallback` for a text that is none.
std::int32_t NumberOr(const std::string& text, std::int32_t fallback) {
    // NumberFromText reports a text that is no number by throwing EConvertError, so this turns
    // that into the fallback; ChooseCellEditor passes -1 or 1 and the decimals readers pass 0.
    try {
        return NumberFromText(text);
    } catch (const txt::EConvertError&) {
        return fallback;
    }
}

// `value` x `factor` (decimal texts) cut toward zero to `decimals` places, from the texts'
// digits, as a decimal text; nothing when either is no number.
std::optional<std::string> CutProduct(const std::string& value, const std::string& factor,
                                      std::int32_t decimals) {
    const std::optional<txt::ExactDecimal> x = txt::ParseExactDecimal(value);
    std::optional<txt::ExactDecimal> f = txt::ParseExactDecimal(factor);
    if (!x || !f)
        return std::nullopt;
    // Clamping keeps the step size within what a 64-bit count can reach; a negative decimals value
    // counts as whole steps.
    const int places = std::clamp(decimals, 0, 18);
    f->scale -= places;  // steps of 10^-places
    const std::optional<std::int64_t> steps = txt::TruncatedProduct(*x, *f);
    if (!steps)
        return std::nullopt;
    // The sign is handled apart so that padding and the comma work on the digits alone.
    std::string digits = txt::IntToStr(*steps < 0 ? -*steps : *steps);
    if (places > 0) {
        // Pads so a digit always stands before the comma: 5 steps at 2 places give "5", then
        // "005", then "0,05".
        if (static_cast<int>(digits.size()) <= places)
            digits.insert(0, static_cast<std::size_t>(places + 1) - digits.size(), '0');
        digits.insert(digits.size() - static_cast<std::size_t>(places), 1, ',');
    }
    return (*steps < 0 ? "-" : "") + digits;
}

// The limit a chain gives (name, position and factor in fields `nameField` to `nameField` + 2),
// cut to `decimals` places; nothing when the chain gives none.
std::optional<std::string> ChainLimit(const RangeInputs& in, int nameField, bool ratedKeys,
                                      std::int32_t decimals) {
    // A blank chain name means the limit has no chain.
    const std::string name = DescriptionField(in.line, nameField);
    if (IsBlankField(name))
        return std::nullopt;
    const std::optional<std::int32_t> position =
        txt::TryStrToInt(DescriptionField(in.line, nameField + 1));
    const std::string factor = DescriptionField(in.line, nameField + 2);
    if (!position || !txt::TryStrToFloat(factor))
        return std::nullopt;
    // Only the maximum's chain may name the rated current or power, and only at position 1; the
    // rated text is then the value multiplied by the factor.
    if (ratedKeys && *position == 1 && (name == "Inom" || name == "Pnom"))
        return CutProduct(name == "Inom" ? in.ratedCurrent : in.ratedPower, factor, decimals);
    const ParameterDescriptions& descriptions = in.data->descriptions;
    // Looks for the chain's member, the description row with the same chain name one position
    // earlier; the first such row decides, even when its value yields nothing.
    for (int row = 1; row <= descriptions.ParameterCount(); ++row) {
        const std::string& member = descriptions.DataLine(row);
        if (DescriptionField(member, nameField) != name ||
            txt::TryStrToInt(DescriptionField(member, nameField + 1)) != *position - 1)
            continue;
        // A table row of 0 means the member's menu is not in the table, so the chain gives no
        // limit.
        const int tableRow = in.data->table.FindMenuRow(DescriptionField(member, pf::kMenu));
        if (tableRow == 0)
            return std::nullopt;
        // A one-value member holds its value in column 4 whatever set is being edited.
        const int column =
            DescriptionField(member, pf::kOneValueForAllSets) == "Y" ? 4 : in.setColumn;
        return CutProduct(in.data->table.Cell(column, tableRow), factor, decimals);
    }
    return std::nullopt;
}

// Formats a limit to the given decimals; a limit that is no number, such as a blank one, is shown
// as it stands.
std::string Decimals(const std::string& text, std::int32_t decimals) {
    try {
        return FixedDecimalText(text, static_cast<std::int16_t>(decimals));
    } catch (const txt::EConvertError&) {
        return text;
    }
}

char FirstChar(const std::string& text) {
    return text.empty() ? '\0' : text[0];
}

// True when the row of `line` (at `position` of `data`'s descriptions, or alone) shows two
// registers as one number.
bool ShowsWideNumber(const ParameterSourceData* data, int position, const std::string& line) {
    // With a source and a position the row's form is read in its place among the descriptions;
    // otherwise from the line alone. A line whose form cannot be read counts as not wide.
    try {
        const RowForm form = data && position > 0
                                 ? RowFormOf(data->descriptions, position, FormContext{})
                                 : RowFormOfLine(line, "", FormContext{});
        return form.composition == Composition::Wide;
    } catch (const txt::EConvertError&) {
        return false;
    }
}

// The range box's Min and Max of the row of `in.line` on `in`'s source: the description's
// minimum and maximum, each replaced by the limit its chain gives where the chain gives one, cut
// to `decimals` places.
ParameterRange RangeOf(const RangeInputs& in, std::int32_t decimals) {
    ParameterRange range{DescriptionField(in.line, pf::kMinimum),
                         DescriptionField(in.line, pf::kMaximum)};
    // Without a source there is no table or rated value, so the description's limits are kept.
    if (in.data) {
        if (std::optional<std::string> maximum = ChainLimit(in, kMaxChainName, true, decimals))
            range.maximum = std::move(*maximum);
        if (std::optional<std::string> minimum = ChainLimit(in, kMinChainName, false, decimals))
            range.minimum = std::move(*minimum);
    }
    // Both limits are formatted last, so a limit taken from a chain and a plain one look alike.
    range.minimum = Decimals(range.minimum, decimals);
    range.maximum = Decimals(range.maximum, decimals);
    return range;
}

}  // namespace

CellEditorKind ChooseCellEditor(const std::string& line) {
    try {
        // A line whose form cannot be read is judged with a default form, so its registers and
        // fields still decide.
        return ChooseCellEditor(line, RowFormOfLine(line, "", FormContext{}));
    } catch (const txt::EConvertError&) {
        return ChooseCellEditor(line, RowForm{});
    }
}

CellEditorKind ChooseCellEditor(const std::string& line, const RowForm& form) {
    if (line.empty())
        return CellEditorKind::None;
    const std::string kind = DescriptionField(line, pf::kKind);
    // Group rows are recognised before the write order, so a group never counts as read-only.
    if (kind == "M")
        return CellEditorKind::Group;
    const std::int32_t entries = NumberOr(kind, -1);
    // "0" marks a read-only value; a blank write order one the drive is never written to.
    const std::string writeOrder = DescriptionField(line, pf::kWriteOrder);
    // Checked before the kind is parsed, so a read-only row shows as read-only even when its kind
    // is no number.
    if (writeOrder == "0" || IsBlankField(writeOrder))
        return CellEditorKind::ReadOnly;
    // A kind that is no number reads as -1 here and gets no editor.
    if (entries < 0)
        return CellEditorKind::None;
    // Special values come before the list count, so such a row gets the list beside a number even
    // with entries.
    if (DescriptionField(line, pf::kSpecialValue) == "Y")
        return CellEditorKind::ListAndNumber;
    if (entries > 0)
        return CellEditorKind::List;
    // A number held in two registers is shown as one number and edited as one.
    if (form.composition == Composition::Wide)
        return CellEditorKind::Number;
    if (DescriptionField(line, pf::kFormat) == "T" || form.composition == Composition::Time)
        return CellEditorKind::Time;
    // A register count that is no number counts as one register. Counts of 2 to 4 get part fields;
    // more get no editor.
    const std::int32_t registers = NumberOr(DescriptionField(line, pf::kRegisterCount), 1);
    if (registers < 2)
        return CellEditorKind::Number;
    return registers <= 4 ? CellEditorKind::Parts : CellEditorKind::None;
}

int CellEditorTop(int y, int rowHeight) {
    // The loop runs at least once and stops at the first row bottom at or below `y`. With
    // rowHeight 21 and y 50: top goes 42, then 63, and the result is 63 + 63 - 2 + 24 = 148.
    int top = rowHeight;
    do {
        top += rowHeight;
    } while (y > top);
    return top + 3 * rowHeight - 2 + 24;
}

int CellEditorLeft(const std::array<int, 12>& columnWidths, int setColumn) {
    // The four fixed columns, then one set column plus a one-pixel grid line for each set before
    // `setColumn`. Column 4 adds none, column 6 adds two.
    return columnWidths[0] + columnWidths[1] + columnWidths[2] + columnWidths[3] +
           (columnWidths[4] + 1) * (setColumn - 4) + 14;
}

int EditedSetColumn(const std::string& line, int column) {
    if (DescriptionField(line, pf::kOneValueForAllSets) == "Y")
        return 4;
    // Presses left of the set columns land on set 4 and presses right of them on set 7.
    return std::clamp(column, 4, 7);
}

std::string FilterNumberText(const std::string& text) {
    if (text.empty())
        return text;
    std::string filtered;
    // Only a minus in the first place is kept as the sign; later minus signs are dropped.
    // "-1.2.3a" becomes "-1,23".
    if (text[0] == '-')
        filtered = "-";
    bool separator = false;
    for (char ch : text) {
        if (ch >= '0' && ch <= '9') {
            filtered += ch;
        } else if ((ch == '.' || ch == ',') && !separator) {
            filtered += ',';
            separator = true;
        }
    }
    return filtered;
}

std::array<std::string, 3> SplitTimeValue(const std::string& value) {
    std::array<std::string, 3> fields;
    const std::size_t first = value.find(':');
    fields[0] = value.substr(0, first);
    if (first == std::string::npos)
        return fields;
    const std::size_t second = value.find(':', first + 1);
    // Field 1 runs to the second colon or the end. Field 2 takes everything after the second
    // colon, so "1:2:3:4" gives "1", "2", "3:4", and "5" gives "5" with two empty fields.
    fields[1] = value.substr(first + 1, second == std::string::npos ? second : second - first - 1);
    if (second != std::string::npos)
        fields[2] = value.substr(second + 1);
    return fields;
}

std::array<std::string, 4> SplitPartValue(const std::string& value, int parts, char separator) {
    std::array<std::string, 4> fields;
    // Parts shown between blanks are taken between the blanks.
    if (separator == ' ' && value.find_first_not_of(' ') != std::string::npos &&
        value.find(' ', value.find_first_not_of(' ')) != std::string::npos) {
        std::size_t at = value.find_first_not_of(' ');
        for (int part = 0; part < std::min(parts, 4) && at != std::string::npos; ++part) {
            const std::size_t end = part == 3 ? std::string::npos : value.find(' ', at);
            fields[static_cast<std::size_t>(part)] = value.substr(at, end - at);
            at = end == std::string::npos ? end : value.find_first_not_of(' ', end);
        }
        return fields;
    }
    const bool blank = separator == ' ';
    // Without blanks a blank-separated value is cut into equal lengths: "123456" in 3 parts gives
    // "12", "34", "56". For any other separator, 99 only caps each part's length.
    const std::size_t length =
        blank ? value.size() / static_cast<std::size_t>(std::max(parts, 1)) : 99;
    std::size_t at = 0;
    for (int part = 0; part < std::min(parts, 4); ++part) {
        if (part > 0 && !blank && at < value.size())
            ++at;  // the separator
        // The fourth part takes whatever remains, separators included.
        if (part == 3) {
            fields[3] = at < value.size() ? value.substr(at) : "";
            break;
        }
        // `end` is counted from the start of the text, not from where the part begins.
        const std::size_t end = length * static_cast<std::size_t>(part + 1);
        std::string& field = fields[static_cast<std::size_t>(part)];
        // A separator that starts a part is its sign ("-1-34" with '-').
        while (at < value.size() && at < end && (blank || value[at] != separator || field.empty()))
            field += value[at++];
    }
    return fields;
}

std::array<std::string, 4> PartFields(const RowForm& form, const std::string& shown,
                                      const std::string& format) {
    const std::optional<std::vector<std::uint16_t>> words = FormatRegisters(form, format);
    // A format value that gives no registers, or a count other than the row's, falls back to
    // splitting the shown text at the row's separator, or at blanks when it has none.
    if (!words || static_cast<int>(words->size()) != form.registers)
        return SplitPartValue(shown, form.registers,
                              form.separator.empty() ? ' ' : form.separator[0]);
    std::array<std::string, 4> fields;
    const std::vector<std::string> texts = PartTexts(form, *words);
    for (std::size_t i = 0; i < std::min<std::size_t>(texts.size(), fields.size()); ++i)
        fields[i] = texts[i];
    return fields;
}

bool PartsEditable(const RowForm& form, const std::string& format) {
    // A row that shows its registers as numbers can always be split from its shown value.
    if (!form.showsText)
        return true;
    const std::optional<std::vector<std::uint16_t>> words = FormatRegisters(form, format);
    return words && static_cast<int>(words->size()) == form.registers;
}

std::vector<std::string> ListEntries(const std::string& textLine, int count, int first) {
    std::vector<std::string> entries;
    // Takes CSV fields `first` to `first` + `count` - 1; a count of 0 or less gives no entries.
    for (int i = 0; i < count; ++i)
        entries.push_back(CsvField(textLine, first + i));
    return entries;
}

OfferedList OfferedEntries(const RowForm& form, int count) {
    OfferedList offered;
    for (int entry = 0; entry < count; ++entry) {
        std::string text = CsvField(form.choiceLine, form.firstEntryField + entry);
        // Skipped entries leave no gap in `texts`, but `entries` keeps each one's own index, so
        // the offered text at i stands for entry entries[i].
        if (IsBlankField(text) || !EntryRegister(form, entry))
            continue;
        offered.texts.push_back(std::move(text));
        offered.entries.push_back(entry);
    }
    return offered;
}

ParameterRange ShowParameterRange(const RangeInputs& in) {
    // A number of two registers is shown whole, whatever its decimals field says.
    return RangeOf(in, ShowsWideNumber(in.data, in.position, in.line)
                           ? 0
                           : NumberOr(DescriptionField(in.line, pf::kDecimals), 0));
}

ValueRange SentValueRange(const RowForm& form, const RangeInputs& inputs) {
    // Lists, times and part values get an empty range. Here the wide check comes from the form
    // passed in, not from the source's descriptions.
    if ((form.kind != RowKind::Number && form.kind != RowKind::SpecialValue) || MadeOfParts(form))
        return {};
    const ParameterRange range =
        RangeOf(inputs, form.composition == Composition::Wide
                            ? 0
                            : NumberOr(DescriptionField(inputs.line, pf::kDecimals), 0));
    return {range.minimum, range.maximum};
}

void ToggleGroup(ParameterTable& table, const ParameterDescriptions& descriptions, int row,
                 int position) {
    // The level field of a description line; a line past the end, or a level that is no number,
    // counts as 0.
    const auto level = [&](int at) {
        return at < static_cast<int>(descriptions.lines.size())
                   ? NumberOr(DescriptionField(descriptions.lines[static_cast<std::size_t>(at)],
                                               pf::kLevel),
                              0)
                   : 0;
    };
    // The description of the row j rows below lies 2j lines after `position`.
    const std::int32_t own = level(position);
    std::string cell = table.Cell(0, row);
    // Only a "+" mark expands; any other mark, an empty one included, collapses.
    const bool expand = FirstChar(cell) == '+';
    bool open = false;
    // The walk ends at the table's last row, the descriptions' end, or the first row at the
    // group's own level.
    for (int j = 1; row + j < table.RowCount(); ++j) {
        const int at = position + 2 * j;
        if (at >= static_cast<int>(descriptions.lines.size()))
            break;
        const std::int32_t v = level(at);
        const char mark = FirstChar(table.Cell(0, row + j));
        // Expanding shows each direct child. It also shows deeper rows while the latest marked row
        // above them is "-", and leaves rows under a "+" row hidden. Collapsing hides every deeper
        // row.
        if (expand) {
            if (v == own + 1)
                table.SetRowShown(row + j, true);
            if (v > own && mark == '-')
                open = true;
            if (mark == '+')
                open = false;
            if (open)
                table.SetRowShown(row + j, true);
        } else if (v > own) {
            table.SetRowShown(row + j, false);
        }
        if (v == own)
            break;
    }
    // The mark flips after the walk, because the walk read the old mark to choose between
    // expanding and collapsing; an empty cell becomes "+".
    if (!cell.empty())
        cell[0] = expand ? '-' : '+';
    else
        cell = "+";
    table.SetCell(0, row, cell);
}

}  // namespace pultrix
