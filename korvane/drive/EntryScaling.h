#pragma once
// Where a decimal meets the factor of a description entry: a typed physical value becomes a raw
// drive value, a raw value becomes the physical value shown. Both sides are taken as the decimals
// they were written as (the factor as the description writes it, "0.100000" is exactly 0.1), so a
// value on a step of the factor gives exactly that step; only what lies between two steps is
// truncated toward zero.
#include <cstdint>
#include <optional>
#include <string_view>

#include "korvane/drive/CfgEntry.h"
#include "platform/text/ExactDecimal.h"

namespace korvane {

// The number at the start of `text` as the reader "%f" takes it: blanks, a sign, digits with one
// '.', an exponent. Nothing when the text does not start with a decimal number (also for the
// reader's hexadecimal, infinity and NaN forms) or holds more digits than can be kept exact.
std::optional<txt::ExactDecimal> LeadingDecimal(std::string_view text);
// The same number with any number of digits (a typed value): the first 18 significant digits,
// and where more follow, the bound one unit of the 18th beyond them (txt::ReadDecimal).
std::optional<txt::DecimalReading> LeadingDecimalReading(std::string_view text);

// The factor of an entry as its description writes it; the float's shortest decimal when the
// description gave none that the float holds. Nothing for a factor that is no finite number.
std::optional<txt::ExactDecimal> FactorDecimal(const CfgEntry& entry);
// Works out the factor decimal of a loaded entry once, for its present factor; the conversions
// below then take it as it is.
void ResolveFactorDecimal(CfgEntry& entry);

// A typed number as a decimal: 'b' the byte, 'g' the int, otherwise the float's shortest decimal.
std::optional<txt::ExactDecimal> TypedDecimal(const TypedNumber& number, char type);

// The raw value of a physical one, truncated toward zero: value / factor, or factor / value with
// inverse scaling. Nothing for a factor of 0, a value of 0 with inverse scaling, or a result
// beyond 64 bits.
std::optional<std::int64_t> ScaledToRaw(const txt::ExactDecimal& value,
                                        const txt::ExactDecimal& factor, bool inverse);
// The same with the factor and scaling of an entry.
std::optional<std::int64_t> RawOfPhysical(const CfgEntry& entry, const txt::ExactDecimal& value);

// The physical value of a raw one, the double nearest to raw x factor, or to factor / raw with
// inverse scaling (0 for raw 0), both taken exactly.
double PhysicalOfRaw(const CfgEntry& entry, double raw);

// The same as the float an entry holds: the float nearest to the exact product or quotient.
float PhysicalValueOfRaw(const CfgEntry& entry, std::int64_t raw);

}  // namespace korvane
