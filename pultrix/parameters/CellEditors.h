#pragma once
// What the parameter window's in-place editors decide without the window: which editor a
// parameter gets, where it lies over the table, the number filter, the split of a time or a
// multi-register value into part fields, the range shown beside a number, and the expanding and
// collapsing of group rows.

#include <array>
#include <string>
#include <vector>

#include "pultrix/description/RowCodec.h"
#include "pultrix/description/RowForm.h"
#include "pultrix/parameters/ParameterData.h"

namespace pultrix {

enum class CellEditorKind {
    None,           // no editor (no description, a negative list count, more than 4 parts)
    Group,          // a group row: expand or collapse
    ReadOnly,       // "Readonly value": a read-only value, or one never written to the drive
    ListAndNumber,  // a list of special values beside a number field
    List,           // a list of entries, with a position list for several elements
    Time,           // hours, minutes and seconds
    Number,
    Parts,  // a value of 2 to 4 registers in as many part fields
};

// The editor of the parameter of description line `line`, whose row has the form `form`; without
// a form, the line's as it stands alone in its read block.
CellEditorKind ChooseCellEditor(const std::string& line, const RowForm& form);
CellEditorKind ChooseCellEditor(const std::string& line);

// The editors' Top for a mouse press at `y` in the table: on the pressed row of a table at Top
// 104 with 21-pixel rows, never above the first row below the headings.
int CellEditorTop(int y, int rowHeight);
// The editors' Left over set column `setColumn` (4 to 7), from the table's column widths.
int CellEditorLeft(const std::array<int, 12>& columnWidths, int setColumn);
// The set column a press on `column` edits: 4 to 7, always 4 for a one-value parameter.
int EditedSetColumn(const std::string& line, int column);

// The number filter: an optional leading "-", the digits, and the first "." or "," as ",".
std::string FilterNumberText(const std::string& text);

// A time "h:m:s" split at its colons into three fields.
std::array<std::string, 3> SplitTimeValue(const std::string& value);
// A value of `parts` parts (2 to 4) split at `separator` (one that starts a part is its sign);
// with a blank, at the blanks the value holds, or into equal lengths when it holds none. Fields
// not reached stay empty.
std::array<std::string, 4> SplitPartValue(const std::string& value, int parts, char separator);

// The part fields of a value of several registers in the part editor: one per register, taken
// from the registers its format value stands for, so a part edits its own register whatever the
// shown text runs together; the shown value split as SplitPartValue does when the format value
// holds no registers of the row.
std::array<std::string, 4> PartFields(const RowForm& form, const std::string& shown,
                                      const std::string& format);

// Whether the part editor opens on a value of several registers: on the registers its format
// value holds, or on a shown value that splits into them; not on a row that shows a text in
// place of its registers (a build text), whose format value holds none: its parts would be
// pieces of that text, which no register takes.
bool PartsEditable(const RowForm& form, const std::string& format);

// What each part field of a time takes, as assistive tools are told it: a time's registers are
// shown as they stand, so each part is one register's whole number.
inline constexpr const char* kTimePartRange = "0 to 65535";

// The entries of a list editor: `count` fields of the text line from physical field `first`.
std::vector<std::string> ListEntries(const std::string& textLine, int count, int first);

// What a list editor offers of the `count` entries of row `form`'s list: only the entries with a
// text that a register of the row reads as (EntryRegister), so that every entry offered can be
// chosen and tells itself apart (a count beyond the texts gives blank entries, beyond the range
// no register reads as them). `entries` holds the entry each text offered stands for, in the
// list's order.
struct OfferedList {
    std::vector<std::string> texts;
    std::vector<int> entries;
};
OfferedList OfferedEntries(const RowForm& form, int count);

// What the range box shows for a number.
struct ParameterRange {
    std::string minimum;
    std::string maximum;
};
struct RangeInputs {
    const ParameterSourceData* data = nullptr;  // the shown source, or the one a value is sent from
    std::string line;                           // the parameter's description line
    int position = 0;   // the line's position in the source's descriptions; 0: the line alone
    int setColumn = 4;  // the set column (4 to 7) of the value
    std::string ratedCurrent;  // of that source
    std::string ratedPower;
};
// Min and Max of the parameter, the chains of the maximum and the minimum applied, each cut to
// the parameter's decimals. A chain that gives no limit (its position or factor no number, no
// member before it, that member not in the table, its value no number) keeps the plain limit.
ParameterRange ShowParameterRange(const RangeInputs& inputs);

// The range the one gate holds a number sent for the row of `inputs.line` (form `form`) to: the
// range the number editor shows for that row on that table (ShowParameterRange), its chains
// resolved against the source whose value is sent: the member's value in `inputs.setColumn` of
// its table, the source's rated current and power; a chain that gives no limit keeps the
// description's. A row that shows no number has none (a list's minimum is its first text's
// value), nor has a value of parts (a time, a separated value), whose parts each take what their
// register reads.
ValueRange SentValueRange(const RowForm& form, const RangeInputs& inputs);

// Expands a collapsed group row ("+") or collapses an expanded one ("-") of `table`, whose
// description line is at `position`.
void ToggleGroup(ParameterTable& table, const ParameterDescriptions& descriptions, int row,
                 int position);

}  // namespace pultrix
