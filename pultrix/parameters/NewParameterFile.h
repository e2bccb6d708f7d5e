#pragma once
// A new parameter file from a device description file: the drive sizes of its "[SIZES]" section
// to choose from, and what the chosen file and size give the new file.

#include <string>
#include <vector>

#include "platform/text/Refusal.h"

namespace pultrix {

// One size the wizard offers: the type text and its rated current and power as plain numbers.
struct DriveSize {
    std::string typeText;
    std::string ratedCurrent;
    std::string ratedPower;
};

// A rating of the "[SIZES]" section as a plain number text: "M" multiplies by 1000000, "K" or
// "k" by 1000 (the last such letter counts), "W", "w", "A" and blanks are dropped and "_" stands
// for the decimal comma, as does "." (the file's values read with a decimal point as the lookups
// of the file give them): "1_5kW" gives "1500", "5.6" gives "5,6". An empty or blank rating gives
// "0"; one that holds no number is refused with the conversion error of what it holds.
txt::Refusable<std::string> RatingToNumberText(const std::string& rating);

// The file type of a description file: the first three characters of its name.
std::string DescriptionFileType(const std::string& path);

// True for the general description "general.csv", which describes no drive.
bool IsGeneralDescription(const std::string& path);

// The software version in a description file's name: the five characters before its last four
// ("10P05" of "ABC10P05.csv"); the whole name before its extension when it is shorter.
std::string VersionFromDescriptionPath(const std::string& path);

// The sizes the file at `path` offers: after two skipped lines, the rows of its "[SIZES]" section
// up to "[SIZES]END" with a type text (field 2, field 5 under the brand "ZEMA") whose first three
// characters are the file's type or one of "HWT", "LNP", "GXR", "TZV"; under "ZEMA" every row with
// a type text. None when the file does not open. A listed row whose rating holds no number ends
// the list: the rows before it are listed and `refusal` names the rating and its row.
struct DriveSizeList {
    std::vector<DriveSize> sizes;
    std::string refusal;  // empty when every listed rating is a number
};
DriveSizeList ListDriveSizes(const std::string& path, const std::string& brandKey);

}  // namespace pultrix
