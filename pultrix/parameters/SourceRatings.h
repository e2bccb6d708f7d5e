#pragma once
// What is known of a parameter source's drive beyond its descriptions: its rated current and
// power, which the limits of a chain keyed "Inom" or "Pnom" follow, and its reference maximum.

#include <string>

namespace pultrix {

// Rated current and power and the reference maximum of a source (decimal texts with ',').
struct SourceRatings {
    std::string ratedCurrent = "0";
    std::string ratedPower = "0";
    std::string referenceMaximum = "-";
};

}  // namespace pultrix
