// Pultrix's settings file ("settings.set", "*.set"), through the program:
// - started with the input as its settings.set, it holds what a reading written here from the
//   format gives: each channel's IP address is field 2 of the last line from line 3 on that names
//   it, whole but for its blanks, and "On Line Editing" is ticked when such a line of
//   "[OnLine Edit]" says "on";
// - it saves a file that, read at the next start, saves the same file again;
// - "Open Settings..." with the input reads the channel line (line 2) and the window places as
//   the format says: with the strict integer conversion (optional blanks before one optional sign
//   and the digits, within 32 bits) it takes the file exactly when every channel field and every
//   window place (left and top) is such an integer; a channel line of integers applies the
//   language item that field 1 names ("1" to "10"; any other text applies none), gives each
//   channel the unit address (kept within the field's range) and selects the 1-based positions
//   of port, baud rate and line format in their lists (a position outside a list selects
//   nothing); and it sets the same values as the start-up reading of the same file (on a program
//   that holds what the start-up read, so that a value it leaves as it was is the same too).

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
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

// A field by the strict integer conversion: blanks, one optional sign, then decimal digits up to
// the end of the field, within 32 bits; nothing for any other text (" " of an empty field too).
std::optional<std::int32_t> StrictInt(const std::string& field) {
    std::size_t at = field.find_first_not_of(' ');
    if (at == std::string::npos)
        return std::nullopt;
    const bool negative = field[at] == '-';
    if (field[at] == '-' || field[at] == '+')
        ++at;
    if (at == field.size() || field.find_first_not_of("0123456789", at) != std::string::npos)
        return std::nullopt;
    long long magnitude = 0;
    for (; at < field.size(); ++at)
        if ((magnitude = magnitude * 10 + (field[at] - '0')) > (1LL << 31))
            return std::nullopt;
    const long long value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// The channel values "Open Settings..." gives `program` from `line` (line 2 of the file), in the
// form of ChannelValues without the language; nothing when a channel field is no integer.
std::optional<std::string> StrictChannelValues(pultrix::PultrixProgram& program,
                                               const std::string& line) {
    std::string values;
    for (int k = 1; k <= pultrix::TFormSet::kChannels; ++k) {
        const auto& row = program.FormSet.Channel(k);
        const int first = 4 * k - 2;
        // The position of a list's entry from 1; outside the list no entry is selected.
        const auto listIndex = [](std::int32_t position, const ui::TComboBox& list) {
            return position >= 1 && position <= list.Count() ? position - 1 : -1;
        };
        const std::optional<std::int32_t> address = StrictInt(Field(line, first));
        const std::optional<std::int32_t> port = StrictInt(Field(line, first + 1));
        const std::optional<std::int32_t> baud = StrictInt(Field(line, first + 2));
        const std::optional<std::int32_t> format = StrictInt(Field(line, first + 3));
        if (!address || !port || !baud || !format)
            return std::nullopt;
        values += ";" +
                  std::to_string(std::clamp(*address, row.UnitAddress.MinValue(),
                                            row.UnitAddress.MaxValue())) +
                  "," + std::to_string(listIndex(*port, row.Port)) + "," +
                  std::to_string(listIndex(*baud, row.BaudRate)) + "," +
                  std::to_string(listIndex(*format, row.LineFormat));
    }
    return values;
}

// Whether the strict reading takes the window places of `lines`: left and top (fields 2 and 3)
// of every line from line 3 on that names one of the five windows.
bool PlacesAreIntegers(const std::vector<std::string>& lines) {
    static const std::string kWindows[] = {"[FormSet]", "[FormPar]", "[FormOsc]", "[FormDat]",
                                           "[FormCon]"};
    for (std::size_t n = 3; n <= lines.size(); ++n)
        if (std::find(std::begin(kWindows), std::end(kWindows), Field(lines[n - 1], 1)) !=
                std::end(kWindows) &&
            (!StrictInt(Field(lines[n - 1], 2)) || !StrictInt(Field(lines[n - 1], 3))))
            return false;
    return true;
}

// Checks "Open Settings..." with `text` on `program` (which held `languageBefore` ticked): the
// file is taken exactly when the channel line's fields and the window places are integers; a
// channel line of integers is read (also where a window place refuses the file later) to the
// values they give and ticks the language item its field 1 names. True when the channel line
// was read.
bool CheckOpenedChannelLine(pultrix::PultrixProgram& program, std::string_view text, bool refused,
                            int languageBefore) {
    const std::vector<std::string> lines = fuzz::Lines(text);
    const std::string line = lines.size() > 1 ? lines[1] : std::string();
    const std::optional<std::string> expected = StrictChannelValues(program, line);
    FUZZ_CHECK(refused == (!expected || !PlacesAreIntegers(lines)),
               refused ? "a file of integers where the strict reading reads numbers is refused"
                       : "a file with a field that is no integer is taken: " + line);
    if (!expected)
        return false;
    const std::string values = ChannelValues(program);
    FUZZ_CHECK(values.substr(values.find(';')) == *expected, "the channel line \"" + line +
                                                                 "\" is read as " + values +
                                                                 ", its fields give " + *expected);
    // The language item field 1 names is the one ticked; any other text leaves the tick.
    const std::string language = Field(line, 1);
    const int checked = program.FormMain.CheckedLanguage();
    int named = 0;
    for (int item = 1; item <= pultrix::kLanguageItems; ++item)
        if (language == std::to_string(item))
            named = item;
    FUZZ_CHECK(
        named == 0 ? checked == languageBefore
                   : checked > 0 && program.FormMain.LanguageItem(checked).Caption() ==
                                        program.FormMain.LanguageItem(named).Caption(),
        "the language field \"" + language + "\" ticks language item " + std::to_string(checked));
    return true;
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
    const int languageBefore = program->FormMain.CheckedLanguage();
    bool refused = false;
    try {
        program->FormMain.MenuOpenSettingsClick();
    } catch (const txt::EConvertError&) {
        refused = true;  // the strict reading refused a field
    }
    if (CheckOpenedChannelLine(*program, text, refused, languageBefore))
        FUZZ_CHECK(ChannelValues(*program) == startUpValues, "the strict reading takes " +
                                                                 ChannelValues(*program) +
                                                                 ", the start-up " + startUpValues);
    return 0;
}
