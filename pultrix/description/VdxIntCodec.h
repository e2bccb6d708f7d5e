#pragma once
// The drive's 16-bit decimal floating-point register form (bit 15 set; bits 11-14 a four-bit
// two's-complement power of ten; bits 0-10 the mantissa, 1025 to 2047 standing for -(2048 - m))
// and the unscaled form the encoder returns for numbers that need no scaling.

#include <cstdint>
#include <string>

namespace pultrix {

// The register word of a number from 0 up, its mantissa rounded up to two or three significant
// digits: 0 gives 59392 (0xE800); 20,47 to 2047 give 65536 + the number rounded up (the register
// receives the low 16 bits, a plain integer). A number the four-bit exponent cannot hold
// (negative, below 2047e-10 or above 2047e6, or not a number) raises std::out_of_range.
std::int32_t FloatToRegister(double value);

// The register word of any number the form holds: FloatToRegister's for 0 and above; a negative
// number as the word of its magnitude with the mantissa negated (1025 to 2047), its magnitude
// rounded up as a positive number's. A magnitude of 20,47 to 2047, which a positive number holds
// unscaled, keeps its whole number up to 1023 (the largest negative mantissa) and takes one power
// of ten above. Raises std::out_of_range where FloatToRegister does for the magnitude.
std::int32_t SignedExponentWord(double value);

// The text of a register value (0 to 65535) or of an encoder result, ',' as decimal separator:
// the unscaled form as its integer, a word with bit 15 set as its decimal value with the
// exponent's decimals kept ("1,50"), any other value as a signed integer.
std::string ExponentWordToText(std::int32_t value);

// The magnitude of the negative mantissa of a word with bit 15 set, else 0.
std::int32_t MantissaSign(std::uint16_t word);

}  // namespace pultrix
