#pragma once
// The requests of the parameter import and export: which register block a row of a request list
// asks for and in which parameter set, where the import's rows end, and, for the export, the data
// text a write carries, assembled from the format columns of the source's table.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pultrix/description/RefusedValue.h"
#include "pultrix/parameters/ParameterData.h"
#include "pultrix/parameters/RowFormOf.h"
#include "pultrix/parameters/SourceRatings.h"

namespace pultrix {

// Where an import or export stands: the 1-based row of its list and the parameter set ('A' to
// 'D', or 0 for none, which reads as set A).
struct TransferCursor {
    int row = 1;
    char setLetter = 0;
};

// One request: the first register (the set offset included), the register count and the menu.
struct TransferRequest {
    std::int32_t reference = 0;
    std::int32_t registers = 0;
    std::string menu;
};

// The register offset of a parameter set: B one, C two and D three times `increment`.
std::int32_t SetOffset(char setLetter, std::int32_t increment);

// The request of row `cursor.row` of `list`: the read part (fields 1 to 4) for 'R', the write
// part (fields 6 to 10) for 'W'. 'W' first passes the rows whose write order is "0". A row marked
// per set ("N" for 'R', "P" for 'W') starts at set A. Nothing when the row lies beyond the list.
// A reference or count that is no number raises txt::EConvertError.
std::optional<TransferRequest> NextRequest(char direction, const std::vector<std::string>& list,
                                           TransferCursor& cursor, std::int32_t increment);

// After a row's set: A to D in turn, then the next row.
void AdvanceSet(TransferCursor& cursor);

// The last row (1-based) an import reads: the rows before the first that begins with "0", at
// least 1.
int ImportEndRow(const RequestList& requests);

// What an export request writes: the values of the parameters its registers belong to, each
// followed by ';': a one-register value as its format value stands, a value of several registers
// as its registers in order. `complete` is false when a register has no description line or its
// parameter no table row (`missingRegister` names it, the set offset taken off). The status text
// names the last parameter taken, as column 0 and column 1 show it. `factory` tells, register by
// register, whether the register belongs to a factory parameter. A format value that holds no
// register value of its row (an empty or blank one), fewer registers than the row or more than
// the row's given count (a row without a count takes as many as its value holds), and the
// text a row of several registers shows in place of its number, are not written: `refused`
// names the row and why, and its registers carry "-". So too a value whose registers do not show
// the value the table shows beside them, or show a number outside the range the number editor
// shows for the row on this table (SentValueRange: a chain's limit from the member's value in
// the same set and from `ratings`' rated current and power).
struct ExportData {
    bool complete = false;
    std::string text;
    std::string statusText;
    std::int32_t missingRegister = 0;
    std::vector<bool> factory;
    std::vector<RefusedValue> refused;
};
ExportData ExportDataText(const ParameterSourceData& source, const TransferRequest& request,
                          char setLetter, std::int32_t setOffset, const FormContext& context = {},
                          const SourceRatings& ratings = {});

// The texts of the log line of a register the one-at-a-time write gave up: the menu of the
// register (its reference with the set offset taken off), the shown value of the set and the
// unit text. An empty shown value is replaced by the register value sent.
struct SingleWriteTexts {
    std::string menu;
    std::string value;
    std::string unit;
};
SingleWriteTexts SingleWriteFailureTexts(const ParameterSourceData& source,
                                         std::int32_t registerNumber, char setLetter,
                                         std::uint16_t sentValue);

}  // namespace pultrix
