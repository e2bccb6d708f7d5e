#pragma once
// Turns the parameter descriptions of one source into its parameter table. Build mode makes a
// new table, one row per parameter, with the description's defaults as the values of all four
// sets; refresh mode rewrites what follows the description and the language (menu numbers,
// names, unit texts, defaults, row visibility, list texts) and keeps the values.

#include <string>
#include <vector>

#include "pultrix/description/DriveWordTexts.h"
#include "pultrix/parameters/ParameterData.h"

namespace pultrix {

// What the table takes beyond the source's descriptions.
struct GridBuildInputs {
    // The user level is Standard: factory parameters are hidden.
    bool standardLevel = true;
    // The source's rated current and power (connected: channel 1's unit; file: the file's).
    std::string ratedCurrent;
    std::string ratedPower;
    // The panel type of unit 1 ("INV" or "SLQ") and the source's reference maximum ("-" when
    // unknown): what the registers of the defaults depend on.
    std::string panelType;
    std::string referenceMaximum = "-";
    // The file's device type and software version.
    std::string fileDeviceType;
    std::string fileSoftwareVersion;
    // The trip texts of the source (unit 1's or the file's) and the other source's status texts.
    const std::vector<std::string>* tripTexts = nullptr;
    const std::vector<std::string>* otherStatusTexts = nullptr;
};

// `build` true: a new table; false: a refresh of the rows that exist. Replaces the source's
// status texts when a description names them. A number's default is held in its registers as a
// typed value is, and the table shows what the registers read as; a build returns, one message
// per row, the defaults the registers cannot hold (whose values stay empty) and the descriptions
// no number can be read from.
std::vector<std::string> BuildParameterGrid(ParameterSourceData& data, ParameterSource source,
                                            bool build, const GridBuildInputs& inputs);

}  // namespace pultrix
