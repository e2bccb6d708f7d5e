// The settings file: the writer, the start-up reader and the reader of "Open Settings...".

#include <array>
#include <cstdint>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/runtime/ErrorGuard.h"
#include "platform/runtime/UserInteraction.h"
#include "platform/text/ConvertError.h"
#include "platform/text/FileLock.h"
#include "platform/text/NumberText.h"
#include "platform/text/Paths.h"
#include "platform/text/TextFile.h"
#include "pultrix/description/NumberFromText.h"
#include "pultrix/description/RecordDefinitions.h"
#include "pultrix/description/SettingsNotRead.h"
#include "pultrix/description/TextFields.h"
#include "pultrix/shell/PultrixProgram.h"
#include "pultrix/shell/WindowPlace.h"

namespace pultrix {

namespace {

constexpr const char* kHeading =
    "Language;Address1;Port1;Baudrate1;Parity1;Address2;Port2;Baudrate2;Parity2;Address3;Port3;"
    "Baudrate3;Parity3;Address4;Port4;Baudrate4;Parity4;";

struct WindowPlace {
    const char* name;
    ui::TForm* window;
};

std::vector<WindowPlace> WindowPlaces(PultrixProgram& p) {
    return {{"[FormSet]", &p.FormSet},
            {"[FormPar]", &p.FormPar},
            {"[FormOsc]", &p.FormOsc},
            {"[FormDat]", &p.FormData},
            {"[FormCon]", &p.FormPanel}};
}

std::string Field(const std::string& value) {
    return value + ";";
}
std::string Field(std::int64_t value) {
    return txt::IntToStr(value) + ";";
}

std::string WithoutBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

// Whether a field text reads back from the file as it stands: a ';' would end the field early
// and a line break would start a line of its own.
bool FitsField(const std::string& text) {
    return text.find_first_of(";\r\n") == std::string::npos;
}

std::string IpAddressName(int channel) {
    return "[IP address " + txt::IntToStr(channel) + "]";
}

// The line named `name` in `lines`, or the line that names it with an empty field.
std::string StoredLine(const std::vector<std::string>& lines, const std::string& name) {
    for (const std::string& line : lines)
        if (CsvField(line, 1) == name)
            return line;
    return Field(name) + Field(std::string());
}

// The lines of a recorder block after its name line, by their labels, and the column of the
// recorder's table each one holds.
constexpr std::array<std::pair<const char*, int>, 4> kRecorderColumns = {
    {{"Draw", kRecDraw}, {"Color", kRecColor}, {"Min", kRecMin}, {"Max", kRecMax}}};

// The recorder block named `name` as `lines` hold it: the name line and, right after it, the
// Draw, Color, Min and Max lines. Nothing when the block is not whole (a line missing, another
// line in its place): keeping the next lines would take in what belongs to another block.
std::optional<std::vector<std::string>> StoredBlock(const std::vector<std::string>& lines,
                                                    const std::string& name) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (CsvField(lines[i], 1) == name) {
            if (lines.size() - i <= kRecorderColumns.size())
                return std::nullopt;
            for (std::size_t k = 0; k < kRecorderColumns.size(); ++k)
                if (CsvField(lines[i + 1 + k], 1) != kRecorderColumns[k].first)
                    return std::nullopt;
            const auto first = lines.begin() + static_cast<std::ptrdiff_t>(i);
            return std::vector<std::string>(first, first + 1 + kRecorderColumns.size());
        }
    return std::nullopt;
}

// The farthest a stored window place may lie from the screen's origin in either direction.
constexpr std::int32_t kFarthestPlace = 32767;

// A stored window place; one beyond what a screen can show is not applied, and the window stays
// where it is.
void PlaceStoredWindow(ui::TForm& window, std::int32_t left, std::int32_t top) {
    auto onScreen = [](std::int32_t v) { return v >= -kFarthestPlace && v <= kFarthestPlace; };
    if (onScreen(left) && onScreen(top))
        PlaceWindow(window, left, top);
}

// The list index of a stored 1-based position; 0 and what lies below select nothing.
int ListIndex(std::int32_t position) {
    return position > 0 ? position - 1 : -1;
}

}  // namespace

std::vector<std::string> TFormMain::ComposeSettings(const std::vector<std::string>& previous) {
    std::vector<std::string> lines{kHeading};
    const int language = CheckedLanguage();
    std::string channels = Field(language == 0 ? std::string() : txt::IntToStr(language));
    for (int k = 1; k <= TFormSet::kChannels; ++k) {
        const TFormSet::ChannelRow& row = program_.FormSet.Channel(k);
        channels += Field(row.UnitAddress.Value()) + Field(row.Port.ItemIndex() + 1) +
                    Field(row.BaudRate.ItemIndex() + 1) + Field(row.LineFormat.ItemIndex() + 1);
    }
    lines.push_back(channels);

    for (int unit = 1; unit <= TFormSet::kChannels; ++unit) {
        const RecordValueTable& table = program_.Records.Values(unit);
        const int rows = table.RowCount() - 1;
        const std::string name = "[Oscilloscope" + txt::IntToStr(unit) + "]";
        // A unit without channel rows (none loaded since the start, or emptied by a reset) has
        // no choices to save: the file keeps the ones stored for it.
        if (rows <= 0)
            if (const auto stored = StoredBlock(previous, name)) {
                lines.insert(lines.end(), stored->begin(), stored->end());
                continue;
            }
        lines.push_back(Field(name) + Field(rows));
        for (const auto& [label, column] : kRecorderColumns) {
            std::string line = Field(label);
            for (int row = 1; row <= rows; ++row)
                line += Field(table.Cell(column, row));
            lines.push_back(line);
        }
    }

    for (const WindowPlace& place : WindowPlaces(program_)) {
        const ui::TForm& w = *place.window;
        lines.push_back(Field(place.name) + Field(w.Left()) + Field(w.Top()) + Field(w.Height()) +
                        Field(w.Width()));
    }
    // An IP address the file cannot hold keeps the line the file had.
    for (int k = 1; k <= TFormSet::kChannels; ++k) {
        const std::string& address = program_.FormSet.Channel(k).IpAddress.Text();
        lines.push_back(FitsField(address) ? Field(IpAddressName(k)) + Field(address)
                                           : StoredLine(previous, IpAddressName(k)));
    }
    lines.push_back(program_.FormPar.CBOLE.Checked() ? "[OnLine Edit];on;" : "[OnLine Edit];off;");
    return lines;
}

void TFormMain::MenuSaveSettingsClick() {
    const bool asked = SettingsSaveMode != kSaveDefault;
    std::string path;
    if (asked) {
        rt::FileDialogOptions options;
        options.filter = kSettingsFilter;
        options.defaultExt = ".SET";
        options.initialDir = ProgramDirectory;
        if (!rt::ExecuteSaveDialog(options))
            return;
        path = options.fileName;
    } else {
        path = txt::JoinPath(ProgramDirectory, kSettingsFileName);
    }
    // One locked read, change and replace: another Pultrix may save the file meanwhile, and the
    // lines kept from it are its latest. A file that exists but cannot be read is not replaced.
    const txt::FileReplacement saved =
        txt::UpdateTextLines(path, [this](std::vector<std::string>& lines) {
            lines = ComposeSettings(lines);
            return true;
        });
    const bool written = static_cast<bool>(saved);
    SettingsSaveMode = kSaveAsk;
    // Also the silent saves (at closing, at a channel reset) say when the file was not written.
    if (!written)
        rt::ShowMessage(
            "Settings not saved: cannot write " + path +
            (saved.error ? " (" + txt::SaveFailureText(saved.error) + ")" : std::string()));
    for (int k = 1; written && k <= TFormSet::kChannels; ++k)
        if (!FitsField(program_.FormSet.Channel(k).IpAddress.Text()))
            rt::ShowMessage("The IP address of channel " + txt::IntToStr(k) +
                            " holds a ';' or a line break, which the settings file cannot keep: "
                            "it is not saved.");
}

// Line 2: the language and the four channels. `strict` reads the numbers with the strict integer
// conversion (a bad field raises the conversion error); otherwise a bad field reads as 0.
void TFormMain::ReadChannelLine(const std::string& line, bool strict) {
    auto number = [strict](const std::string& text) -> std::int32_t {
        return strict ? txt::StrToInt(text) : NumberFromText(text);
    };
    const std::string language = CsvField(line, 1);
    for (int item = 1; item <= kLanguageItems; ++item)
        if (language == txt::IntToStr(item)) {
            ApplyLanguage(LanguageItem(item).Caption());
            break;
        }
    for (int k = 1; k <= TFormSet::kChannels; ++k) {
        TFormSet::ChannelRow& row = program_.FormSet.Channel(k);
        const int first = 4 * k - 2;
        row.UnitAddress.SetValue(number(CsvField(line, first)));
        row.Port.SetItemIndex(ListIndex(number(CsvField(line, first + 1))));
        if (k == 1) {
            program_.FormSet.SelectMainPort('1');
            const int entry = FormTest.TestPort.IndexOf(row.Port.Text());
            if (entry >= 0)
                FormTest.TestPort.SetItemIndex(entry);
        }
        row.BaudRate.SetItemIndex(ListIndex(number(CsvField(line, first + 2))));
        row.LineFormat.SetItemIndex(ListIndex(number(CsvField(line, first + 3))));
    }
}

// The start-up reader. False when "settings.set" is not read: missing (the first start), or
// there but refused (a FIFO, a device, a folder, a file larger than any settings file), which the
// user is told with the reason.
bool TFormMain::ReadStartUpSettings() {
    const std::string path = txt::JoinPath(ProgramDirectory, kSettingsFileName);
    std::vector<std::string> lines;
    if (const std::error_code error = txt::ReadSettingsLines(path, lines)) {
        if (error != std::errc::no_such_file_or_directory)
            rt::ShowMessage(SettingsNotReadText(path, error));
        return false;
    }
    // A malformed number in the channel line is reported; the rest of the file is still read,
    // so the program does not stay half started.
    try {
        ReadChannelLine(lines.size() > 1 ? lines[1] : std::string(), false);
    } catch (const txt::EConvertError& error) {
        rt::ShowMessage(rt::ErrorReportText(error.what()));
    }
    const auto places = WindowPlaces(program_);
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string name = CsvField(line, 1);
        try {
            for (const WindowPlace& place : places)
                if (name == place.name)
                    PlaceStoredWindow(*place.window, NumberFromText(CsvField(line, 2)),
                                      NumberFromText(CsvField(line, 3)));
        } catch (const txt::EConvertError& error) {
            rt::ShowMessage(rt::ErrorReportText(error.what()));
        }
        for (int k = 1; k <= TFormSet::kChannels; ++k)
            if (name == IpAddressName(k))
                program_.FormSet.Channel(k).IpAddress.SetText(WithoutBlanks(CsvField(line, 2)));
        if (name == "[OnLine Edit]" && CsvField(line, 2) == "on")
            program_.FormPar.CBOLE.SetChecked(true);
    }
    StartUpPullBack();
    return true;
}

void TFormMain::MenuOpenSettingsClick() {
    rt::FileDialogOptions options;
    options.filter = kSettingsFilter;
    options.defaultExt = ".SET";
    options.initialDir = ProgramDirectory;
    if (!rt::ExecuteOpenDialog(options))
        return;
    // A file that is not read is refused with the reason and changes nothing: the recorder blocks
    // are still taken from the file they came from.
    std::vector<std::string> lines;
    if (const std::error_code error = txt::ReadSettingsLines(options.fileName, lines)) {
        rt::ShowMessage(SettingsNotReadText(options.fileName, error));
        return;
    }
    OpenedSettingsPath = options.fileName;
    ReadChannelLine(lines.size() > 1 ? lines[1] : std::string(), true);
    const auto places = WindowPlaces(program_);
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const std::string name = CsvField(lines[i], 1);
        for (const WindowPlace& place : places)
            if (name == place.name)
                PlaceStoredWindow(*place.window, txt::StrToInt(CsvField(lines[i], 2)),
                                  txt::StrToInt(CsvField(lines[i], 3)));
    }
    for (int k = 1; k <= TFormSet::kChannels; ++k)
        if (program_.FormSet.Channel(k).Activate.Checked())
            LoadRecordDefinitions(k, program_.Host, program_.Host, program_.Records);
}

}  // namespace pultrix
