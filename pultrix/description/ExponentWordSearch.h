#pragma once
// The exponent words (VdxIntCodec.h) that hold a number, for the gate (ValueGate.cpp): the words
// of one register read as an exponent word that show it exactly or lie around it, and the two
// words of a wide row read as exponent words that the reading combines into it. Not for use
// outside the description library.

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/text/ExactDecimal.h"
#include "pultrix/description/WideWords.h"

namespace pultrix {

// The words of an exponent reading that hold `value` exactly by their digits: the plain word of a
// whole number up to 32767 and, in each power of ten, the word whose mantissa times it is the
// value.
std::vector<std::uint16_t> ExponentWordsOf(const txt::ExactDecimal& value);

// The words of an exponent reading around `value`: the plain words beside it and, in each of the
// sixteen powers of ten, the mantissas beside its quotient; among them the words whose readings
// lie next to the value on either side.
std::vector<std::uint16_t> ExponentWordsNear(const txt::ExactDecimal& value);

// Two words that read as the whole number `value`, high word first, on a wide row read as
// exponent words: the reading cuts each word's number to a whole one (ExponentWordNumber) and
// combines them as high x 65536 + low in 32 bits, so pairs beyond 32 bits by a multiple of 2^32
// read as it too. Of those pairs: both numbers between -1023 and 32767 (the plain words and the
// negative mantissas of exponent 0, a run without gaps); else one beyond that run, the sum within
// 32 bits first, then the smallest such number; else both beyond it, likewise. Nothing where no
// two words read as it.
std::optional<WideWords> WordsOfWideNumber(std::int64_t value);

// The nearest numbers below and above `value` that two such words read as without going beyond
// 32 bits, among those `held` takes.
std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>> NearestWideNumbers(
    std::int64_t value, const std::function<bool(std::int64_t)>& held);

}  // namespace pultrix
