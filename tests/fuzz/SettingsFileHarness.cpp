// Pultrix's settings file ("settings.set", "*.set"), through the program: started with the input
// as its settings.set, it saves a file that, read at the next start, saves the same file again;
// and "Open Settings..." with the input, when its strict integer reading takes the channel line,
// sets the same language and channel values as the start-up reading (on a program that holds
// what the start-up read, so that a value it leaves as it was is the same too).

#include <filesystem>
#include <memory>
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
