#pragma once
// A parameter file's surroundings for tests: a program directory in a scratch folder holding the
// QTR description fixture, and the host that loads and builds the file source the way the
// program does.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pultrix/description/DeviceLookup.h"
#include "pultrix/parameters/BuildParameterGrid.h"
#include "pultrix/parameters/LoadDataFile.h"
#include "pultrix/parameters/ParameterFile.h"
#include "tests/pultrix/description/FakeLookupContext.h"
#include "tests/pultrix/description/ScratchFolder.h"

namespace pultrix::testing {

class FileSourceHost : public ParameterFileHost {
  public:
    FileSourceHost(FakeLookupContext& context, ParameterData& data)
        : context_(context), data_(data) {}

    std::string ProgramDirectory() const override { return context_.programDirectory; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    bool LoadFileDescriptions() override {
        context_.parameterFileDeviceFile =
            data_.fileIdentity.dataFiles.empty() ? "" : data_.fileIdentity.dataFiles.front();
        return LoadDataFile(ParameterSource::File, context_, data_, trips_);
    }
    void BuildFileTable(bool build) override {
        GridBuildInputs inputs;
        inputs.ratedCurrent = data_.fileIdentity.ratedCurrent;
        inputs.ratedPower = data_.fileIdentity.ratedPower;
        inputs.fileDeviceType = data_.fileIdentity.deviceType;
        inputs.fileSoftwareVersion = data_.fileIdentity.softwareVersion;
        inputs.tripTexts = &trips_.file;
        inputs.otherStatusTexts = &data_.connected.statusTexts.entries;
        BuildParameterGrid(data_.file, ParameterSource::File, build, inputs);
    }
    void LookUpFileRatings() override {
        FileIdentity& identity = data_.fileIdentity;
        identity.ratedCurrent =
            DeviceLookup(context_, ParameterSource::File, '7', identity.deviceType, 2, 2);
        identity.ratedPower =
            DeviceLookup(context_, ParameterSource::File, '7', identity.deviceType, 3, 2);
    }

    FormContext FileFormContext() const override {
        return {"INV", data_.fileIdentity.referenceMaximum};
    }

    std::vector<std::string> messages;

  private:
    FakeLookupContext& context_;
    ParameterData& data_;
    TripTable trips_;
};

// A program directory with the QTR description under `descriptionName`.
inline std::filesystem::path ProgramFolder(const std::string& suite,
                                           const std::string& descriptionName = "QTRV4.10.csv") {
    const auto folder = MakeScratchFolder(suite);
    std::filesystem::copy_file(std::filesystem::path(SUITE_FIXTURES) / "records/QTRV4.10.csv",
                               folder / descriptionName);
    return folder;
}

// Lines joined with CR LF, each ended by it.
inline std::string CrLfText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

inline std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace pultrix::testing
