#pragma once
// The host of a parameter file's open for tests and harnesses: it loads the file source's
// description from the data-file list and builds its table the way the program does, over a
// lookup context of plain fields, and keeps the messages it is shown.

#include <string>
#include <vector>

#include "pultrix/description/DeviceLookup.h"
#include "pultrix/parameters/BuildParameterGrid.h"
#include "pultrix/parameters/LoadDataFile.h"
#include "pultrix/parameters/ParameterFile.h"
#include "tests/pultrix/description/FakeLookupContext.h"

namespace pultrix::testing {

class FileSourceHost : public ParameterFileHost {
  public:
    FileSourceHost(FakeLookupContext& context, ParameterData& data)
        : context_(context), data_(data) {}

    std::string ProgramDirectory() const override { return context_.programDirectory; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    bool LoadFileDescriptions() override {
        FollowDataFiles();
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
        // The load may have added the name it built from the file's identity.
        FollowDataFiles();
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
    // The lookups read the first of the file's data files, as the program's context does.
    void FollowDataFiles() {
        context_.parameterFileDeviceFile =
            data_.fileIdentity.dataFiles.empty() ? "" : data_.fileIdentity.dataFiles.front();
    }

    FakeLookupContext& context_;
    ParameterData& data_;
    TripTable trips_;
};

}  // namespace pultrix::testing
