#pragma once
// Decimal texts of whole steps for tests that sweep a range step by step.

#include <cstdint>
#include <cstdlib>
#include <string>

namespace pultrix::testing {

// The text of step n at `decimals` places: 5 at 2 places is "0,05", -8002 is "-80,02".
inline std::string StepText(std::int64_t n, int decimals) {
    std::string digits = std::to_string(std::llabs(n));
    if (decimals > 0) {
        if (static_cast<int>(digits.size()) <= decimals)
            digits.insert(0, static_cast<std::size_t>(decimals + 1) - digits.size(), '0');
        digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, ',');
    }
    return (n < 0 ? "-" : "") + digits;
}

}  // namespace pultrix::testing
