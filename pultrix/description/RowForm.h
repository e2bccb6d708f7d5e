#pragma once
// The form of a parameter row: what the program knows of how the row's registers make the value
// a technician reads. It is read once from the row's description line and the program's context
// (pultrix/parameters RowFormOf); every conversion of a row's value, in either direction, goes
// through the functions of RowCodec.h over this form: the import's decoder, the commits, the
// defaults of a new table, the export and the on-line write.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/text/ExactDecimal.h"

namespace pultrix {

// How one register of a value reads.
enum class RegisterReading {
    AsStored,  // a row without a gain: the register's own decimal text
    Padded,    // a type that converts nothing: the register with the row's decimals
    Signed,    // two's complement (32768 itself positive) divided by the gain
    Unsigned,  // divided by the gain
    Exponent,  // the decimal floating-point word
    Hex,       // hexadecimal digits
};

// What replaces the reading of the first register.
enum class FirstRegisterRule {
    None,
    HighRange,             // above 32768 the register counts (register - 32768) x 100
    SoftStarterHighRange,  // above 32768 the register counts register - 32768
    Percent,               // register x 100 / reference maximum, a whole percentage
};

// How the registers make one value.
enum class Composition {
    Single,     // the first register alone
    Time,       // three registers shown h:mm:ss, unconverted
    Separated,  // the registers' texts joined by the row's separator
    Wide,       // two registers, high word first, one signed 32-bit number
};

// What the row holds.
enum class RowKind {
    Number,        // a number
    Group,         // a group heading
    SpecialValue,  // a number whose words with a negative mantissa name a text
    Choice,        // an entry of a list
};

struct RowForm {
    RowKind kind = RowKind::Number;
    std::string menu;   // names the row in messages
    int registers = 1;  // the registers of the value, at least 1
    // The description gives the count: a value holding more registers is no value of the row.
    // Without it (a blank count) the row has one register, and a value of several registers
    // stands for the registers that follow it as well.
    bool registersGiven = false;

    // The row has a gain: only then are its registers converted.
    bool converted = false;
    std::string type;  // "H", "E", "S_Int", "U_Int", "N", another text, or blank
    // How the first register and those after it read (see ReadingAt).
    RegisterReading firstReading = RegisterReading::AsStored;
    RegisterReading laterReading = RegisterReading::AsStored;
    int firstReadings = 1;  // the registers that read as the first
    std::int32_t gain = 1;  // never 0
    std::int16_t decimals = 0;
    FirstRegisterRule first = FirstRegisterRule::None;
    // The reference maximum of a percentage (above 0); nothing when the source has no usable one.
    std::optional<txt::ExactDecimal> referenceMaximum;

    Composition composition = Composition::Single;
    // Separated: the text between two registers' texts (a blank too; empty for hexadecimal
    // digits, which run together), and whether a one-character text gets a leading "0".
    std::string separator;
    bool leadingZeros = true;

    // Choice and SpecialValue: the list's lowest and highest value and the language line whose
    // fields 3 on are its texts.
    std::int64_t lowest = 0;
    std::int64_t highest = 0;
    std::string choiceLine;
    // The description shifts the list (logical 16 "Y"). Earlier builds read a special value's
    // word whose low 12 bits are 0 as its first text, and saved that text beside the register.
    bool firstTextAtZero = false;
    // The field of the language line that holds the first entry the list editor offers: 3 for a
    // list; 4 for a special value, whose field 3 is the text of the word 0, unless its list
    // starts one text earlier.
    int firstEntryField = 3;

    // The row shows a text its registers make (a build, status, trip, bit, size or version text)
    // in place of its number: a number of several registers keeps that text as its format value,
    // which stands for no registers.
    bool showsText = false;
};

// Sets the readings of `form` from its gain and type: a row without a gain reads every register
// as it stands; "H", "E" and "U_Int" every register so; "S_Int" the first four signed; "N" and no
// type the first signed; another type converts nothing.
void SetReadings(RowForm& form);

// The reading of register `index` (from 0) of a row of form `form`, and the rule that replaces it
// (only the first register of a row with a gain has one, and none of a wide number).
RegisterReading ReadingAt(const RowForm& form, int index);
FirstRegisterRule RuleAt(const RowForm& form, int index);

}  // namespace pultrix
