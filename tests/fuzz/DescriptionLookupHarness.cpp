// Lookups in the description files, general.csv and a device file, by the program's readers and
// by a reader written here from the files' frame: both give the same value for the same section,
// key and value number, including the brand column of [SIZES] and the decimal comma.
//
// The input: the general lookup (section digit, value number, key), the device lookup (section
// digit, value number, key field, brand), the device lookup's key up to a NUL byte, general.csv
// up to the next NUL byte, then the device file.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text/NumberText.h"
#include "pultrix/description/DescriptionFiles.h"
#include "pultrix/description/DeviceLookup.h"
#include "pultrix/description/GeneralLookup.h"
#include "pultrix/description/LookupContext.h"
#include "tests/fuzz/DescriptionReference.h"
#include "tests/fuzz/FuzzHarness.h"

namespace {

using fuzz::description::Field;
using fuzz::description::FileLines;

class Context : public pultrix::LookupContext {
  public:
    std::string brand;
    std::string device;
    std::vector<std::string> messages;

    std::string ProgramDirectory() const override { return fuzz::ScratchFolder().string(); }
    std::string MessageText(int) const override { return "File not found "; }
    int PendingCommand() const override { return 0; }
    std::string BrandKey() const override { return brand; }
    pultrix::DeviceFileSelection Selection(int) const override {
        return pultrix::DeviceFileSelection::Automatic;
    }
    std::string DeviceFile(int) const override { return device; }
    std::string FirstManualDeviceFile(int) const override { return ""; }
    std::vector<std::string> ManualDeviceFiles(int) const override { return {}; }
    std::string ListLanguage() const override { return "English"; }
    std::string ParameterFileDeviceFile() const override { return device; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void SetDeviceFile(int, const std::string&) override {}
    void StopSendTimer() override {}
    void ResetChannel(char) override {}
};

// The first line after the section line whose field `keyField` is `key`.
std::optional<std::string> Row(const std::vector<std::string>& lines, const std::string& section,
                               const std::string& key, int keyField) {
    auto at = std::find_if(lines.begin(), lines.end(),
                           [&](const std::string& l) { return Field(l, 1) == section; });
    if (at == lines.end())
        return std::nullopt;
    at = std::find_if(at + 1, lines.end(),
                      [&](const std::string& l) { return Field(l, keyField) == key; });
    if (at == lines.end())
        return std::nullopt;
    return *at;
}

const char* const kGeneralSections[] = {"[DEVICE CODE]", "[DEVICE ADDRESS]", "[VERSION ADDRESS]",
                                        "[PSET INCREMENT ADDRESS]", "[FILE VERSION]"};
const char* const kDeviceSections[] = {"[VERSION]",       "[COMMON PARAMETERS]", "[PARAMETER SETS]",
                                       "[RECORD VALUES]", "[TRIP MESSAGES]",     "[SIZE ADDRESS]",
                                       "[SIZES]",         "[CONTROL PANEL]",     "[PRINT SETS]"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const int generalSection = input.Byte() % 5;
    const int generalValue = input.Byte() % 8;
    const auto generalKey = static_cast<std::int16_t>(input.Word());
    const int deviceSection = input.Byte() % 9;
    const int deviceValue = input.Byte() % 8;
    const int keyField = 1 + input.Byte() % 4;
    const bool zema = input.Byte() & 1;
    const std::string key(input.Part('\0'));
    const std::string_view general = input.Part('\0');
    const std::string_view device = input.Rest();
    fuzz::WriteScratchFile(pultrix::kGeneralFileName, general);

    Context context;
    context.brand = zema ? "ZEMA" : "VALDREX";
    context.device = fuzz::WriteScratchFile("device.csv", device).string();

    const std::string generalRead = pultrix::GeneralLookup(
        context, static_cast<char>('1' + generalSection), generalKey, generalValue);
    const auto generalRow = Row(FileLines(general, pultrix::kGeneralLineLimit),
                                kGeneralSections[generalSection], txt::IntToStr(generalKey), 1);
    const std::string generalExpected = generalRow ? Field(*generalRow, generalValue + 1) : " ";
    FUZZ_CHECK(generalRead == generalExpected,
               "general.csv gives '" + generalRead + "' for '" + generalExpected + "'");

    const std::string deviceRead =
        pultrix::DeviceLookup(context, pultrix::ParameterSource::Connected,
                              static_cast<char>('1' + deviceSection), key, deviceValue, keyField);
    const auto deviceRow = Row(FileLines(device, pultrix::kDeviceLineLimit),
                               kDeviceSections[deviceSection], key, keyField);
    std::string deviceExpected = " ";
    if (deviceRow) {
        int offset = 1;
        if (deviceSection == 6 && deviceValue == 1 && zema && Field(*deviceRow, 5) != " ")
            offset = 4;
        deviceExpected = Field(*deviceRow, deviceValue + offset);
        std::replace(deviceExpected.begin(), deviceExpected.end(), '.', ',');
    }
    FUZZ_CHECK(deviceRead == deviceExpected,
               "the device file gives '" + deviceRead + "' for '" + deviceExpected + "'");
    FUZZ_CHECK(context.messages.empty(), "a file that opens was reported missing");
    return 0;
}
