/*
 * Scales a float through the exact decimal it stands for, so a typed 0.35 is not taken as the
 * float just below it. ScaledHalfUp multiplies by one factor. ByteOfRatedCurrent multiplies by 255
 * and then divides by the rated current. Both end in InRange.
 */
#include "korvane/drive/WriteScaling.h"

#include <cstdint>

namespace korvane {

namespace {

constexpr txt::ExactDecimal kByteSteps{255, 0};

// Empty when the rounding failed or the result lies outside 0 .. limit; for example, 256 with
// limit 255 is empty.
std::optional<long> InRange(std::optional<std::int64_t> rounded, long limit) {
    if (!rounded || *rounded < 0 || *rounded > limit)
        return std::nullopt;
    return static_cast<long>(*rounded);
}

}  // namespace

std::optional<long> ScaledHalfUp(float value, const txt::ExactDecimal& factor, long limit) {
    const std::optional<txt::ExactDecimal> decimal = txt::ShortestDecimalOf(value);
    if (!decimal)
        return std::nullopt;
    return InRange(txt::RoundedHalfUpProduct(*decimal, factor), limit);
}

std::optional<long> ByteOfRatedCurrent(float value, float ratedCurrent) {
    const std::optional<txt::ExactDecimal> decimal = txt::ShortestDecimalOf(value);
    const std::optional<txt::ExactDecimal> current = txt::ShortestDecimalOf(ratedCurrent);
    // The division comes after the exact product, so there is only one rounding: 2.0 of a rated
    // 4.0 gives 510 / 4 = 127.5, which becomes 128.
    const std::optional<txt::ExactDecimal> steps =
        decimal ? txt::ExactProduct(*decimal, kByteSteps) : std::nullopt;
    if (!steps || !current)
        return std::nullopt;
    return InRange(txt::RoundedHalfUpQuotient(*steps, *current), 0xFF);
}

}  // namespace korvane
