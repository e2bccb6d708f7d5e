#pragma once
// The device file search as a walk over every lower version number, each candidate opened on the
// disk: what reading the folder once must agree with, and what it is measured against.

#include <string>
#include <vector>

#include "platform/text/Paths.h"
#include "platform/text/TextFile.h"
#include "pultrix/description/ResolveDeviceFile.h"

namespace pultrix::testing {

class ProbedDeviceFolder : public DeviceFileFolder {
  public:
    explicit ProbedDeviceFolder(std::string directory) : directory_(std::move(directory)) {}

    std::string Open(const std::string& fileName) override {
        ++probes;
        const std::string path = txt::JoinPath(directory_, fileName);
        return txt::CanOpenForReading(path) ? path : "";
    }
    std::vector<std::string> LowerNumbers(const std::string& number, std::size_t width) override {
        std::vector<std::string> numbers;
        for (int value = VersionNumber(number).value() - 1; value >= 0; --value)
            numbers.push_back(PaddedNumber(value, width));
        return numbers;
    }

    int probes = 0;  // the files tried

  private:
    std::string directory_;
};

}  // namespace pultrix::testing
