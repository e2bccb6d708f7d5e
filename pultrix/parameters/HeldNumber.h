#pragma once
// A number committed into a parameter row: the value on the row's step, the register form the
// drive holds it in, and the text the table shows for it. Each conversion is the inverse of how
// the import shows the register, so a shown value committed unchanged gives back the register it
// was read from, the table shows what the register holds, and a value the register cannot hold
// in a form the import reads back is refused with a message that names what it can hold.

#include <cstdint>
#include <string>

#include "platform/text/ExactDecimal.h"

namespace pultrix {

// Why a commit cannot take its input: the message the user sees.
struct CommitRefusal {
    std::string message;
};

// What the conversions read besides the row's description line.
struct HeldNumberContext {
    std::string panelType;         // unit 1's panel type ("INV", "SLQ", "-")
    std::string referenceMaximum;  // the shown source's reference maximum ("-" when unknown)
};

// A value on the row's step: `onStep` / `scale` is what the table shows.
struct SteppedNumber {
    std::int64_t onStep = 0;
    // The value on the gain's step before the high range's step: above 32768 it decides the
    // register, also where the step of 100 lies at or below 32768 (32799 is held as 32700).
    std::int64_t onGainStep = 0;
    // The row's gain for a scaled number; 1 for a hexadecimal, exponent-form or two-register
    // ("wide") number, which the import shows unscaled.
    std::int32_t scale = 1;
    // The number as the range check and the exponent form read it.
    double number = 0;
};

// `value` / `divisor` (divisor from 1 up) on the step of the row of `line`: times the gain and
// truncated toward zero between two steps; in the high range (a register above 32768 counts
// (register - 32768) x 100) also truncated to that range's step of 100. Raises CommitRefusal for
// a gain or decimals field that is no whole number, or a value beyond 64 bits.
SteppedNumber StepNumber(const HeldNumberContext& context, const std::string& line,
                         const txt::ExactDecimal& value, std::int64_t divisor);

struct HeldNumber {
    SteppedNumber stepped;
    // The format column's value: the register (a signed value in two's complement, the high
    // range and reference offsets applied, the exponent form), or the one 32-bit number of a
    // two-register value.
    std::int64_t stored = 0;
    // The shown column's text: the stepped value with the row's decimals, the hexadecimal
    // register, or the whole 32-bit number.
    std::string shownText;
};

// The register form of `stepped` in the row of `line`. Raises CommitRefusal when the row's
// register cannot hold the value so that the import shows it again; `entry` is the value as the
// message names it.
HeldNumber HoldNumber(const HeldNumberContext& context, const std::string& line,
                      const SteppedNumber& stepped, const std::string& entry);

// A whole-number field of a description line (logical numbering); `blank` for an empty one.
// Raises CommitRefusal, naming the field as `what`, for any other text.
std::int32_t WholeNumberField(const std::string& line, int n, std::int32_t blank, const char* what);

// The row's number of decimals as the table shows its values: none for a two-register value.
std::int32_t ShownDecimals(const std::string& line);

}  // namespace pultrix
