/*
 * Getters return the matching public field and the per-channel ones index with at(), so a channel
 * outside 0 to 4 throws std::out_of_range; ShowMessage, StopSendTimer and ResetChannel only record
 * into messages, timerStops and resetChannels.
 */
#pragma once
// A lookup context for tests: program state in plain fields, and a record of what the lookups
// did to it (messages shown, channels reset, the send timer stopped).

#include <array>
#include <string>
#include <vector>

#include "pultrix/description/LookupContext.h"

namespace pultrix::testing {

class FakeLookupContext : public LookupContext {
  public:
    // Fixture() joins names onto this, so pointing it elsewhere also moves every fixture path.
    std::string programDirectory = SUITE_FIXTURES "/description";
    std::string messageEntry0 = "File not found ";
    int pendingCommand = 0;
    std::string brandKey = "VALDREX";
    // Index 1 to 4 for the channels.
    std::array<DeviceFileSelection, 5> selection{};
    std::array<std::string, 5> deviceFile{};
    std::array<std::string, 5> firstManualFile{};
    std::array<std::vector<std::string>, 5> manualFiles{};
    std::string listLanguage = "English";
    std::string parameterFileDeviceFile;

    std::vector<std::string> messages;
    // One character per reset in call order, so resets of channel 2 then 4 read "24".
    std::string resetChannels;
    int timerStops = 0;

    std::string ProgramDirectory() const override { return programDirectory; }
    std::string MessageText(int index) const override {
        // Any other index yields "entry N", so a lookup asking for the wrong entry shows up in a
        // compared message.
        return index == 0 ? messageEntry0 : "entry " + std::to_string(index);
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    int PendingCommand() const override { return pendingCommand; }
    std::string BrandKey() const override { return brandKey; }
    DeviceFileSelection Selection(int channel) const override { return selection.at(channel); }
    std::string DeviceFile(int channel) const override { return deviceFile.at(channel); }
    void SetDeviceFile(int channel, const std::string& path) override {
        deviceFile.at(channel) = path;
    }
    std::string FirstManualDeviceFile(int channel) const override {
        return firstManualFile.at(channel);
    }
    std::vector<std::string> ManualDeviceFiles(int channel) const override {
        return manualFiles.at(channel);
    }
    std::string ListLanguage() const override { return listLanguage; }
    std::string ParameterFileDeviceFile() const override { return parameterFileDeviceFile; }
    void StopSendTimer() override { ++timerStops; }
    void ResetChannel(char channel) override { resetChannels += channel; }

    // The path of a fixture device file.
    std::string Fixture(const std::string& name) const { return programDirectory + "/" + name; }
};

}  // namespace pultrix::testing
