/*
 * Keeps a list of registers that each follow a ramp or a sine and, on each Step, writes every one
 * of them from one shared step counter before advancing it, so all moving registers stay in phase.
 */
#include "ChangingValues.h"

#include <cmath>

namespace drivesim {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::uint32_t kRampStep = 10;
constexpr std::uint32_t kRampTop = 10000;
constexpr std::uint32_t kSinePeriod = 40;
constexpr double kSineAmplitude = 1000.0;

}  // namespace

bool ChangingValues::Add(Shape shape, int reference) {
    // Reference 40001 becomes holding address 0 and 105536 becomes address 65535; references 30001
    // to 40000 give input addresses 0 to 9999.
    if (reference > 40000 && reference <= 40000 + 65536)
        registers_.push_back(
            {shape, Table::HoldingRegisters, static_cast<std::uint16_t>(reference - 40001)});
    else if (reference > 30000 && reference <= 40000)
        registers_.push_back(
            {shape, Table::InputRegisters, static_cast<std::uint16_t>(reference - 30001)});
    else
        return false;
    return true;
}

std::uint16_t ChangingValues::ValueAt(Shape shape, std::uint32_t step) {
    if (shape == Shape::Ramp)
        return static_cast<std::uint16_t>(step * kRampStep % kRampTop);
    const double angle = 2 * kPi * (step % kSinePeriod) / kSinePeriod;
    // Step 10 gives an angle of pi/2 and the value 1000; step 30 gives -1000, which the int16 cast
    // turns into the word 64536 (0xFC18).
    const auto value = static_cast<std::int16_t>(std::lround(kSineAmplitude * std::sin(angle)));
    return static_cast<std::uint16_t>(value);
}

void ChangingValues::Step(RegisterMap& map) {
    for (const Moving& moving : registers_)
        map.Define(moving.table, moving.address, ValueAt(moving.shape, step_));
    ++step_;
}

std::optional<ChangingValues::Shape> ParseShape(const std::string& text) {
    if (text == "ramp")
        return ChangingValues::Shape::Ramp;
    if (text == "sine")
        return ChangingValues::Shape::Sine;
    return std::nullopt;
}

}  // namespace drivesim
