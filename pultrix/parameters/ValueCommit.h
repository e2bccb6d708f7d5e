#pragma once
// The three value commits of the parameter window's cell editors, as functions over the shown
// source's table and descriptions: a number, a list choice, and a value made of parts (a time
// or a multi-register value). Each checks every input first, so that a refused commit changes
// nothing; then it writes the table and says what an on-line write to the drive would send. A
// refused commit is a txt::Refusal whose reason the window shows.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/Refusal.h"
#include "pultrix/parameters/ParameterData.h"

namespace pultrix {

// The on-line write a commit asks for: what the sequencer writes and reads back, and the cell's
// old texts that a refused write restores.
struct CommittedWrite {
    // Register reference with the set offset added; 0 when the value has no register.
    std::int32_t reference = 0;
    int registers = 0;
    std::string value = "0";  // the new format value
    std::string menu = "0";
    int setColumn = 0;  // 4 for set A to 7 for D
    std::string oldValue = "0";
    std::string oldText = "0";
    int row = 0;
};

// What a commit reads besides the table and descriptions.
struct CommitInputs {
    ParameterSourceData* data = nullptr;  // the shown source
    bool connected = true;                // the connected unit's table is shown
    // The committed value goes to the drive at once: values that follow it (linked limits, a
    // pole count) are left as they are, since only the edited value is written.
    bool online = false;
    int row = 0;  // the table's current row and column
    int column = 0;
    std::int32_t setIncrement = 0;  // the connected unit's parameter-set address increment
    std::string panelType;          // unit 1's panel type ("INV", "SLQ", "-")
    std::string referenceMaximum;   // the shown source's reference maximum ("-" when unknown)
    // The shown source's rated current and power, which the range of a row whose limit a chain
    // keyed "Inom" or "Pnom" gives follows (decimal texts with ',').
    std::string ratedCurrent;
    std::string ratedPower;
};

// What a commit that was not refused did.
enum class CommitStatus {
    Ignored,    // nothing to commit yet: the editor stays open
    Committed,  // the table changed
};

struct CommitResult {
    CommitStatus status = CommitStatus::Ignored;
    // The number editor's text, cut to the parameter's decimals.
    std::string editorText;
    // The on-line write of the committed value; reference 0 when the value has no register
    // (the file's table).
    CommittedWrite write;
    // The gain a number commit hands to the read-back comparison.
    std::optional<std::int32_t> gain;
};

// The number editor's entry against the range texts shown when it opened; one outside them is
// refused with them ("\"600\" is no number from 0,0 to 500,0").
txt::Refusable<CommitResult> CommitNumberValue(const CommitInputs& inputs, const std::string& entry,
                                               const std::string& minText,
                                               const std::string& maxText);

// The list editor's entry `itemIndex` of its `itemCount`: the register the row's reading shows as
// that entry (EntryRegister), the cell showing what it reads as. `position` is the element (1 to
// `positions`) of a multi-element value, 0 for a single value.
txt::Refusable<CommitResult> CommitListChoice(const CommitInputs& inputs, int itemIndex,
                                              int itemCount, int position, int positions);

// The part fields that are shown, in order (hours, minutes, seconds, then the fourth part).
txt::Refusable<CommitResult> CommitPartValue(const CommitInputs& inputs,
                                             const std::vector<std::string>& parts);

}  // namespace pultrix
