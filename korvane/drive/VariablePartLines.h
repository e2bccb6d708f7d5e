#pragma once
// How the lines of a 207x variable part stand to each other: one reading for the check of a
// command file's variable lines before a run sends them (VariableLineCheck) and for the reader of
// a 207x parameter-set file (ParCommands), so that both take and refuse the same lines.
//
// A parameter's name line ("F3") makes the drive show its value and wait for a new one, which the
// next line that is no comment (';') gives: a line written as a value. A name line followed by
// another line that is no value (a name, an address, a store, the block's closing command) or by
// the end of the part would be sent without its value, the drive keeping its own: it is refused,
// named by its line. A line that holds a NUL is refused as well: the drive takes no line with
// one, and the line sent is not the one the file shows.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "korvane/drive/LineFaults.h"

namespace korvane {

// Whether a line is written as a value: what it begins with (behind the 'm' or 'M' of a word's
// value) is a digit, '[' or what a number in another notation begins with.
bool WrittenAsAValue(std::string_view line);

// Whether a line holds a NUL.
bool HoldsNul(std::string_view line);

// What the drive stores in its EEPROM when a variable line has it store: its variables ("U1"),
// its command buffer ("U4") or its parameters (BEL).
enum class EepromStore { Variables, CommandBuffer, Parameters };
// The store a variable line makes; nothing for any other line.
std::optional<EepromStore> StoreOf(std::string_view line);

// Whether a line of a command file's variable part names a parameter whose value the drive then
// waits for: any line that is not written as a value, selects no address ('l' or 'L' and '['),
// makes no store (StoreOf), is none of the drive's mode commands that take no value ("B0" to
// "B3", "A", "a", "e", "v") and carries no value of its own ("o=" and the set point, "b[" and a
// baud rate).
bool NamesAParameter(std::string_view line);

// A name line that waits for its value line.
class ValueLineWait {
  public:
    // Line `number` of the file, `text` as the file holds it, waits for its value line.
    void Await(std::size_t number, std::string text);
    bool Waiting() const { return waiting_.has_value(); }
    // The next line of the part that is no comment: the waiting name line, which is followed by
    // no value line, when `line` is not written as a value; nothing when it is, or when no line
    // waits. The wait ends either way.
    std::optional<LineFault> Next(std::string_view line);
    // The end of the part: the name line that still waits for its value line, if one does.
    std::optional<LineFault> End();

  private:
    std::optional<LineFault> waiting_;
};

}  // namespace korvane
