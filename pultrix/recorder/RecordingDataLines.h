#pragma once
// What a data line of a recording holds as the recorder writes it: the time text, the source tag
// and one value per row of the source (a number, a bit text, or a trip or state text of a
// description file), each followed by ';', the whole line followed by CR LF. So:
//   - each field is a short text, as the header's short lines are: never longer than
//     kLongestHeaderLine;
//   - a line of unit k holds its time, its tag and a value for each channel row that unit k's
//     heading line names, so it is never longer than that many fields of that length with their
//     ';' (UnitLineLongest); a module line's rows are not named in the recording, and its
//     fields bound it each;
//   - it holds no NUL byte;
//   - it ends with its line end (LF, or a CR at the end of the file).
// A line that breaks one of them is none the recorder wrote whole: what a power failure leaves
// of the working recording (a last line cut short, a block of NUL bytes), or another damage.
//
// The check looks at a line while it is read, so that a reader stops at a damaged line before it
// holds more of it: each call takes the line read so far, which only grows, and looks at the bytes
// added since the last call, so that a line of any length is looked at once.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "pultrix/description/RecordTables.h"

namespace pultrix {

// The longest line of unit k that a recording writes, with `rows` channel rows named by its
// heading line.
std::uint64_t UnitLineLongest(int rows);

class DataLineCheck {
  public:
    // The words of a line that holds a NUL byte, and of a last line without its line end.
    static constexpr const char* kNulBytes = "holds NUL bytes, which no recording writes";
    static constexpr const char* kCut = "ends without its line end: its writing was cut short";

    // With the channel rows that the heading lines of units 1 to 4 name.
    explicit DataLineCheck(const std::array<int, kUnitCount>& unitRows) : unitRows_(unitRows) {}

    // The next line begins.
    void Begin();
    // `soFar`: the line read so far from its start, without a line end; it is the last call's
    // text with more bytes, or the whole line. False once it holds what no data line holds;
    // Fault() then says what ("holds NUL bytes, which no recording writes").
    bool Grow(std::string_view soFar);
    const std::string& Fault() const { return fault_; }

  private:
    bool Fail(std::string why);
    // Looks at the fields of the bytes not yet looked at; false when one of them is too long.
    bool TakeFields(std::string_view soFar);

    std::array<int, kUnitCount> unitRows_;
    std::size_t nulsLookedAt_ = 0;    // the bytes looked at for a NUL
    std::size_t fieldsLookedAt_ = 0;  // the bytes looked at for their fields
    std::size_t fieldStart_ = 0;
    int field_ = 1;  // the field being read, counted from 1
    int unit_ = 0;   // the unit 1 to 4 the tag names; 0 while it is not known or for another tag
    std::string fault_;
};

}  // namespace pultrix
