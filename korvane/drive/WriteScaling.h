#pragma once
// How a 208x write scales a value into the word or byte it writes: the value is taken as the
// decimal its float stands for ("0.35" as typed or read, not the float just below it), multiplied
// exactly and rounded half up as the drive's scalings round (the truncation of x + 0.5), so that
// a half step rounds up.
#include <optional>

#include "platform/text/ExactDecimal.h"

namespace korvane {

// The conversions of a typed voltage for a drive variant of 230 V (x sqrt 3) and of 440 V
// (x 10 / 11), to the digits the drive's scaling takes, and the other factors of the rules.
inline constexpr txt::ExactDecimal kTimesRootThree{1732050808, 9};
inline constexpr txt::ExactDecimal kTimesTenElevenths{9090909090909091, 16};
inline constexpr txt::ExactDecimal kBrakeTimeSteps{15625, 2};  // 156.25 words a second

// value x factor rounded half up; nothing when the result lies outside 0 .. `limit` or the value
// is no finite number (nothing is then written).
std::optional<long> ScaledHalfUp(float value, const txt::ExactDecimal& factor, long limit);

// value x 255 / rated current rounded half up into a byte (0 .. 255), the rated current also
// as the decimal its float stands for; nothing as above.
std::optional<long> ByteOfRatedCurrent(float value, float ratedCurrent);

}  // namespace korvane
