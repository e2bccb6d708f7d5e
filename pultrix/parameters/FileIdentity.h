#pragma once
// What the parameter editor knows of the loaded parameter file, all texts.

#include <string>
#include <vector>

namespace pultrix {

struct FileIdentity {
    std::string fileName;
    std::string deviceType;
    std::string softwareVersion;
    // The file's device description files, in order; a name without a folder lies in the
    // program directory.
    std::vector<std::string> dataFiles;
    std::string ratedCurrent = "0";
    std::string ratedPower = "0";
    std::string printSetCount = "4";
    std::string referenceMaximum = "-";
};

}  // namespace pultrix
