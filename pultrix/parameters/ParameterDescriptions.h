#pragma once
// The lines of a device file's "[PARAMETER SETS]" section in the applied language: index 0 is the
// section line itself, then per parameter its data line followed by its language line (field 2 the
// name, fields 3 on the choice texts). A data line that begins with ';' is an empty table row.
//
// Data lines are read with CsvField and the logical column numbers below (remap on).

#include <string>
#include <vector>

namespace pultrix {

// Logical columns of a parameter data line.
namespace parameter_field {
inline constexpr int kAddress = 1;     // first register of set A, plain or "C"-coded
inline constexpr int kMenu = 2;        // menu number; a leading '+' marks a group heading
inline constexpr int kKind = 3;        // "0" number, "M" group heading, else a list's size
inline constexpr int kWriteOrder = 4;  // 1 to 9 export pass; "0" read-only; blank never written
inline constexpr int kReadCount = 5;   // registers the import reads; "x" not read
inline constexpr int kMinimum = 6;     // for lists the value of the first text
inline constexpr int kMaximum = 7;
inline constexpr int kDefault = 8;  // default of all sets, or a list's default of set A
inline constexpr int kGain = 12;    // register content = value x gain
inline constexpr int kUnitText = 13;
inline constexpr int kFactory = 14;       // "Y" factory ("guru") parameter
inline constexpr int kSpecialValue = 15;  // "Y" values read as exponent words
inline constexpr int kListShift = 16;
inline constexpr int kOffset = 17;    // "Y" register carries an offset of 32768
inline constexpr int kLevel = 18;     // "1" shown from the start
inline constexpr int kTypeName = 19;  // "VSD_Status", "VSD_Status_Src", "String", ...
inline constexpr int kFormat = 20;    // "T" time value, "E" exponent word, ...
inline constexpr int kDecimals = 21;
inline constexpr int kTripWord = 22;
inline constexpr int kBitTexts = 23;
inline constexpr int kSeparator = 24;
inline constexpr int kRegisterCount = 25;       // registers of the value
inline constexpr int kOneValueForAllSets = 26;  // "Y": only set A is used
}  // namespace parameter_field

struct ParameterDescriptions {
    std::vector<std::string> lines;

    // The number of parameter rows: data lines with their language line.
    int ParameterCount() const {
        return lines.empty() ? 0 : static_cast<int>(lines.size() - 1) / 2;
    }
    // The data line of table row `row` (from 1) at position 2 row - 1, and its language line.
    const std::string& DataLine(int row) const { return LineAt(2 * row - 1); }
    const std::string& TextLine(int row) const { return LineAt(2 * row); }

  private:
    const std::string& LineAt(int position) const {
        static const std::string kNone;
        if (position < 0 || position >= static_cast<int>(lines.size()))
            return kNone;
        return lines[static_cast<std::size_t>(position)];
    }
};

}  // namespace pultrix
