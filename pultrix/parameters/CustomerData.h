#pragma once
// The ten texts about the customer that go with a parameter file and head its printout, in the
// order of the file: company name, street, city, country, telephone, contact person, project
// name, application, who commissioned the drive, the unit's serial number.

#include <array>
#include <cstddef>
#include <string>

namespace pultrix {

inline constexpr std::size_t kCustomerTextCount = 10;

struct CustomerData {
    std::array<std::string, kCustomerTextCount> texts;
};

}  // namespace pultrix
