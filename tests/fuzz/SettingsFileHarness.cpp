// Pultrix's settings file ("settings.set", "*.set"), through the program:
// - started with the input as its settings.set, it holds what a reading written here from the
//   format gives: each channel's IP address is field 2 of the last line from line 3 on that names
//   it, whole but for its blanks, and "On Line Editing" is ticked when such a line of
//   "[OnLine Edit]" says "on";
// - it saves a file that, read at the next start, saves the same file again;
// - "Open Settings..." with the input, when its strict integer reading takes the channel line,
//   sets the same language and channel values as the start-up reading (on a program that holds
//   what the start-up read, so that a value it leaves as it was is the same too).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/ConvertError.h"
#include "pultrix/shell/PultrixProgram.h"
#include "tests/fuzz/FuzzHarness.h"
#include "tests/fuzz/PultrixProgramFolder.h"

namespace {

// The program folder with general.csv.
using ProgramFolder = fuzz::PultrixProgramFolder;

ProgramFolder& Folder() {
    static ProgramFolder& folder = [&]() -> ProgramFolder& {
        ProgramFolder& made = fuzz::ThePultrixProgramFolder();
        std::filesystem::copy_file(std::string(SUITE_FIXTURES) + "/shell/general.csv",
                                   made.folder / "general.csv",
                                   std::filesystem::copy_options::overwrite_existing);
        return made;
    }();
    return folder;
}

// settings.set as the program saves it without asking.
std::string SavedSettings(pultrix::PultrixProgram& program) {
    program.FormMain.SettingsSaveMode = pultrix::kSaveDefault;
    program.FormMain.MenuSaveSettingsClick();
    return fuzz::ReadWholeFile(Folder().folder / "settings.set").value_or("(not written)");
}

// The language ticked and the channel values the program holds.
std::string ChannelValues(pultrix::PultrixProgram& program) {
    std::string values = std::to_string(program.FormMain.CheckedLanguage());
    for (int k = 1; k <= pultrix::TFormSet::kChannels; ++k) {
        const auto& row = program.FormSet.Channel(k);
        values += ";" + std::to_string(row.UnitAddress.Value()) + "," +
                  std::to_string(row.Port.ItemIndex()) + "," +
                  std::to_string(row.BaudRate.ItemIndex()) + "," +
                  std::to_string(row.LineFormat.ItemIndex());
    }
    return values;
}

// Field `k` of a ';'-separated line; " " when it is empty or the line has fewer fields.
std::string Field(const std::string& line, int k) {
    std::size_t start = 0;
    for (int i = 1; i < k; ++i) {
        start = line.find(';', start);
        if (start == std::string::npos)
            return " ";
        ++start;
    }
    const std::string field = line.substr(start, line.find(';', start) - start);
    return field.empty() ? " " : field;
}

// What the start-up takes from the lines after the channel line: the IP addresses the file names
// (without their blanks) and whether "On Line Editing" is ticked.
struct StartUpReading {
    std::optional<std::string> addresses[pultrix::TFormSet::kChannels];
    bool onLine = false;
};

StartUpReading ReadStartUp(std::string_view text) {
    StartUpReading reading;
    const std::vector<std::string> lines = fuzz::Lines(text);
    for (std::size_t n = 3; n <= lines.size(); ++n) {
        const std::string name = Field(lines[n - 1], 1);
        for (int k = 1; k <= pultrix::TFormSet::kChannels; ++k)
            if (name == "[IP address " + std::to_string(k) + "]") {
                std::string address = Field(lines[n - 1], 2);
                std::erase(address, ' ');
                reading.addresses[k - 1] = address;
            }
        reading.onLine =
            reading.onLine || (name == "[OnLine Edit]" && Field(lines[n - 1], 2) == "on");
    }
    return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ProgramFolder& folder = Folder();
    const std::string_view text = fuzz::Text(data, size);
    fuzz::WriteScratchFile("program/settings.set", text);
    std::string startUpValues;
    std::string saved;
    {
        auto program = folder.Start();
        startUpValues = ChannelValues(*program);
        const StartUpReading expected = ReadStartUp(text);
        for (int k = 1; k <= pultrix::TFormSet::kChannels; ++k) {
            const std::string& address = program->FormSet.Channel(k).IpAddress.Text();
            FUZZ_CHECK(!expected.addresses[k - 1] || address == *expected.addresses[k - 1],
                       "the IP address of channel " + std::to_string(k) + " is read as \"" +
                           address + "\" from \"" + *expected.addresses[k - 1] + "\"");
        }
        FUZZ_CHECK(program->FormPar.CBOLE.Checked() == expected.onLine,
                   "\"On Line Editing\" is read otherwise than the file says");
        saved = SavedSettings(*program);
    }
    auto program = folder.Start();
    const std::string savedAgain = SavedSettings(*program);
    FUZZ_CHECK(savedAgain == saved, "a saved settings file opens to other values:\n" + saved +
                                        "\nsaved again:\n" + savedAgain);
    // "Open Settings..." with the input, on the program that holds what the first one read.
    const std::string opened = fuzz::WriteScratchFile("program/opened.set", text).string();
    folder.dialogs.AnswerFileDialog(opened);
    try {
        program->FormMain.MenuOpenSettingsClick();
    } catch (const txt::EConvertError&) {
        return 0;  // the strict reading refused a field
    }
    FUZZ_CHECK(
        ChannelValues(*program) == startUpValues,
        "the strict reading takes " + ChannelValues(*program) + ", the start-up " + startUpValues);
    return 0;
}
