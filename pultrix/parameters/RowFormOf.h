#pragma once
// The one place that reads a parameter row's description into its form (RowForm.h): its data
// line, its language line, the read block it belongs to and what the program knows of the panel
// and the reference. Every conversion of the row's value goes through the codec over that form.

#include <optional>
#include <string>

#include "pultrix/description/RowForm.h"
#include "pultrix/parameters/ParameterDescriptions.h"

namespace pultrix {

// What a row's form takes beyond its description.
struct FormContext {
    std::string panelType;         // unit 1's panel type ("INV", "SLQ", "-")
    std::string referenceMaximum;  // the source's reference maximum ("-" when unknown)
};

// The form of a data line with its language line. `wideBlock`: the first data line of the read
// block the row belongs to carries the wide mark (logical field 13), so two registers of a number
// make one 32-bit number. A gain or a number of decimals that is no whole number, or another
// field that no number can be read from, raises txt::EConvertError naming the row.
RowForm RowFormOfLines(const std::string& dataLine, const std::string& textLine, bool wideBlock,
                       const FormContext& context);

// Whether `dataLine` starts a read block (its read count is a number above 0), and then whether
// it carries the wide mark; nothing for a line inside a block.
std::optional<bool> BlockWideMark(const std::string& dataLine);

// The form of the row whose data line stands at `position` of `descriptions`. Its read block
// starts at the nearest data line from it back whose read count (logical field 5) is a number
// above 0; a line alone in its block is its own first line.
RowForm RowFormOf(const ParameterDescriptions& descriptions, int position,
                  const FormContext& context);

// The form of a data line that stands alone in its read block, with its language line.
RowForm RowFormOfLine(const std::string& dataLine, const std::string& textLine,
                      const FormContext& context);

}  // namespace pultrix
