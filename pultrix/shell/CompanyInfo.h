#pragma once
// What the program knows of the firm it is branded for, and its own version texts.

#include <string>

namespace pultrix {

inline constexpr const char* kVersionText = "Version 2.98  2010-11-03";
inline constexpr const char* kRequiredGeneralVersion = "3,1";
// The application name under which the about box shows the third stored picture as its icon.
inline constexpr const char* kPictureIconApplication = "Quenlink 2.0";

struct CompanyInfo {
    std::string CompanyName;
    std::string BrandKey = "Logo";
    std::string ApplicationName = "Initializing...";
};

}  // namespace pultrix
