#include "pultrix/description/RecordDefinitions.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/text/ConvertError.h"
#include "platform/text/NumberText.h"
#include "platform/text/Paths.h"
#include "platform/text/TextFile.h"
#include "pultrix/description/CountedTexts.h"
#include "pultrix/description/DescriptionFiles.h"
#include "pultrix/description/NumberFromText.h"
#include "pultrix/description/SettingsNotRead.h"
#include "pultrix/description/TextFields.h"

namespace pultrix {

namespace {

constexpr std::string_view kRecordValues = "[RECORD VALUES]";
constexpr std::string_view kRecordPebb = "[RECORD PEBB]";
constexpr std::string_view kTripMessages = "[TRIP MESSAGES]";
constexpr std::string_view kHcbMessages = "[HCB MESSAGES]";
constexpr const char* kDigitalDashes = "------------";

// The lines of the device file, read once, with a read position.
class LineCursor {
  public:
    explicit LineCursor(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    bool Next(std::string& line) {
        if (next_ >= lines_.size())
            return false;
        line = lines_[next_++];
        return true;
    }

  private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

bool IsSectionEnd(const std::string& line, std::string_view section) {
    return CsvField(line, 1) == std::string(section) + "END";
}

int UnitOfType(int type) {
    if (type >= 1 && type <= kUnitCount)
        return type;
    if (type >= 11 && type <= 10 + kUnitCount)
        return type - 10;
    return 0;
}

// The first line of a section that is no comment, or nothing when the section ends first.
bool ReadHeadLine(LineCursor& in, std::string_view section, std::string& line) {
    while (in.Next(line)) {
        if (IsSectionEnd(line, section))
            return false;
        if (!line.starts_with('/'))
            return true;
    }
    return false;
}

// Adds the channel row of the record line `line`. The Unit Prefix, Color and Draw of a row the
// table held before the load (`heldRows`) stay as they were. At a position it did not hold (never
// held, or emptied by a channel reset, which leaves the Draw mark beside colour 0) the row starts
// not drawn and without a colour, as a new row does, so a row the settings file does not cover is
// not drawn black on the black plot. The settings file then sets Draw and Color again.
void AddChannelRow(RecordValueTable& table, const std::string& line, int unit, int heldRows) {
    const int row = table.RowCount();
    table.SetRowCount(row + 1);
    if (row >= heldRows) {
        table.SetCell(kRecDraw, row, "");
        table.SetCell(kRecColor, row, "");
    }
    const std::string trip = CsvField(line, 7);
    const std::string digital = CsvField(line, 8);
    const std::string time = CsvField(line, 9);
    const std::string doubleMark = CsvField(line, 10);
    table.SetCell(kRecAddress, row, CsvField(line, 1));
    table.SetCell(kRecDescription, row, "");
    table.SetCell(kRecValue, row, trip != "Y" && digital != "N" ? kDigitalDashes : "0");
    table.SetCell(kRecUnit, row, CsvField(line, 4));
    table.SetCell(kRecGain, row, CsvField(line, 3));
    table.SetCell(kRecDigital, row, digital);
    table.SetCell(kRecTime, row, time);
    table.SetCell(kRecDouble, row, doubleMark);
    table.SetCell(kRecTrip, row, trip);
    const bool timeRow = time == "Y";
    table.SetCell(kRecMin, row, timeRow ? "" : (unit == 1 ? "0" : "1"));
    table.SetCell(kRecMax, row, timeRow ? "" : "100");
    table.SetCell(kRecRaw, row, "0");
    table.SetCell(kRecOld, row, "0");
    table.SetCell(kRecValueFormat, row, CsvField(line, 11));
    table.SetRowShown(row, doubleMark != "H");
}

void ReadRecordValues(LineCursor& in, int unit, const std::string& language, RecordTables& tables) {
    RecordValueTable& table = tables.Values(unit);
    const int heldRows = table.RowCount();
    table.SetRowCount(1);
    // Blocks of an earlier file below the new ones would still be read by the recorder.
    tables.blocks.ClearUnit(unit);

    std::string line;
    if (!ReadHeadLine(in, kRecordValues, line))
        return;
    tables.blocks.SetBlockCount(unit, NumberFromText(CsvField(line, 1)));

    int block = 0;
    while (in.Next(line) && !IsSectionEnd(line, kRecordValues)) {
        if (line.empty())
            continue;
        switch (line.front()) {
            case '*':
                if (CsvField(line, 1) == language && table.RowCount() > 1)
                    table.SetCell(kRecDescription, table.RowCount() - 1, CsvField(line, 2));
                break;
            case '/':
            case '[':
                break;
            case '%':
                if (!in.Next(line) || IsSectionEnd(line, kRecordValues))
                    return;
                ++block;
                tables.blocks.SetUnitBlock(unit, block, CsvField(line, 1), CsvField(line, 2),
                                           CsvField(line, 3));
                break;
            default:
                AddChannelRow(table, line, unit, heldRows);
        }
    }
}

void AddModuleRow(PebbTable& pebb, const std::string& line) {
    for (PebbModule& module : pebb.modules) {
        auto& rows = module.rows;
        const int row = rows.RowCount();
        rows.SetRowCount(row + 1);
        rows.SetCell(kRecAddress, row, CsvField(line, 1));
        rows.SetCell(kRecValue, row, "0");
        rows.SetCell(kRecUnit, row, CsvField(line, 4));
        rows.SetCell(kRecGain, row, CsvField(line, 3));
        rows.SetCell(kRecDigital, row, CsvField(line, 8));
        rows.SetCell(kRecTime, row, CsvField(line, 9));
        rows.SetCell(kRecDouble, row, CsvField(line, 10));
        rows.SetCell(kRecTrip, row, CsvField(line, 7));
        rows.SetCell(kRecMin, row, "0");
        rows.SetCell(kRecMax, row, "100");
        rows.SetCell(kRecRaw, row, "0");
        rows.SetCell(kRecOld, row, "0");
        rows.SetCell(kRecValueFormat, row, CsvField(line, 11));
    }
    pebb.rowCaptions.emplace_back();
}

void SetModuleBlocks(const std::string& blockLine, const PebbTable& pebb,
                     RecordBlockTable& blocks) {
    const std::int64_t base = NumberFromText(CsvField(blockLine, 2));
    const std::int64_t step = NumberFromText(pebb.registerStep);
    const std::string length = CsvField(blockLine, 3);
    for (int module = 1; module <= kPowerModuleCount; ++module)
        blocks.SetModuleBlock(module, txt::IntToStr(base + step * (module - 1)), length);
}

void ReadRecordPebb(LineCursor& in, const std::string& language, RecordTables& tables) {
    PebbTable& pebb = tables.pebb;
    for (PebbModule& module : pebb.modules)
        module.rows.SetRowCount(1);
    pebb.rowCaptions.clear();

    std::string line;
    if (!ReadHeadLine(in, kRecordPebb, line))
        return;
    pebb.registerStep = CsvField(line, 1);

    while (in.Next(line) && !IsSectionEnd(line, kRecordPebb)) {
        if (line.empty())
            continue;
        switch (line.front()) {
            case '*':
                if (CsvField(line, 1) == language && !pebb.rowCaptions.empty())
                    pebb.rowCaptions.back() = CsvField(line, 2);
                break;
            case '/':
            case '[':
                break;
            case '%':
                if (!in.Next(line) || IsSectionEnd(line, kRecordPebb))
                    return;
                SetModuleBlocks(line, pebb, tables.blocks);
                break;
            default:
                AddModuleRow(pebb, line);
        }
    }
}

// The texts of the last line of `language` up to the section's end; nothing without such a line.
std::optional<std::vector<std::string>> ReadMessages(LineCursor& in, std::string_view section,
                                                     const std::string& language) {
    std::optional<std::vector<std::string>> texts;
    std::string line;
    while (in.Next(line) && !IsSectionEnd(line, section))
        if (CsvField(line, 1) == language)
            texts = CountedTexts(line);
    return texts;
}

// Whether "[RECORD VALUES]" holds a text line of `language`.
bool RecordValuesHaveLanguage(const std::vector<std::string>& lines, const std::string& language) {
    bool inSection = false;
    for (const std::string& line : lines) {
        const std::string first = CsvField(line, 1);
        if (!inSection) {
            inSection = first == kRecordValues;
        } else if (IsSectionEnd(line, kRecordValues)) {
            return false;
        } else if (first == language) {
            return true;
        }
    }
    return false;
}

void ReadDeviceFile(std::vector<std::string> lines, int type, const std::string& listLanguage,
                    RecordTables& tables) {
    const int unit = UnitOfType(type);
    const std::string appliedLanguage = "*" + listLanguage;
    const std::string recordLanguage =
        RecordValuesHaveLanguage(lines, appliedLanguage) ? appliedLanguage : "*English";

    LineCursor in(std::move(lines));
    std::string line;
    while (in.Next(line)) {
        const std::string first = CsvField(line, 1);
        if (first == kRecordValues) {
            ReadRecordValues(in, unit, recordLanguage, tables);
        } else if (first == kRecordPebb && unit == 1) {
            ReadRecordPebb(in, recordLanguage, tables);
        } else if (first == kTripMessages) {
            auto texts = ReadMessages(in, kTripMessages, appliedLanguage);
            if (texts && type != 1)
                tables.trips.Unit(unit) = std::move(*texts);
        } else if (first == kHcbMessages) {
            if (auto texts = ReadMessages(in, kHcbMessages, appliedLanguage))
                tables.hcb = std::move(*texts);
        }
    }
}

// Puts back the Draw, Color, Min and Max columns saved for `unit` by row position, from the
// settings file's `lines`.
void ApplySavedColumns(const std::vector<std::string>& lines, int unit, RecordValueTable& table) {
    const std::string header = "[Oscilloscope" + std::to_string(unit) + "]";
    auto line = std::find_if(lines.begin(), lines.end(), [&header](const std::string& text) {
        return CsvField(text, 1) == header;
    });
    if (line == lines.end())
        return;
    const std::int32_t saved = NumberFromText(CsvField(*line, 2));
    const int lastRow = std::min<std::int64_t>(saved, table.RowCount() - 1);
    for (const int column : {kRecDraw, kRecColor, kRecMin, kRecMax}) {
        if (++line == lines.end())
            return;
        for (int row = 1; row <= lastRow; ++row)
            table.SetCell(column, row, CsvField(*line, row + 1));
    }
}

std::string SettingsPath(const LookupState& state, const RecordDefinitionsHost& host) {
    const std::string opened = host.OpenedSettingsPath();
    return opened.empty() ? txt::JoinPath(state.ProgramDirectory(), "settings.set") : opened;
}

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

}  // namespace

std::string RecordDefinitionsFile(int type, const LookupState& state,
                                  const RecordDefinitionsHost& host) {
    const int unit = UnitOfType(type);
    if (unit == 0)
        return "";
    if (type == unit) {
        return state.Selection(unit) == DeviceFileSelection::Automatic
                   ? state.DeviceFile(unit)
                   : state.FirstManualDeviceFile(unit);
    }
    const RecordedUnitFiles recorded = host.RecordedUnit(unit);
    std::string name = recorded.deviceFileName;
    if (IsBlank(name)) {
        std::string version = recorded.versionText;
        if (version.size() >= 3)
            version[version.size() - 3] = '.';
        name = recorded.deviceType + version + ".csv";
    }
    // A name taken from a recording is opened in the program directory only.
    return txt::JoinPath(state.ProgramDirectory(), txt::BaseName(name));
}

bool LoadRecordDefinitions(int type, LookupContext& context, RecordDefinitionsHost& host,
                           RecordTables& tables) {
    const int unit = UnitOfType(type);
    if (unit == 0)
        return false;
    const std::string path = RecordDefinitionsFile(type, context, host);

    txt::TextFileReader reader(kDescriptionFiles, kDeviceLineLimit);
    std::vector<std::string> lines;
    if (path.empty() || !reader.Open(path)) {
        context.ShowMessage(context.MessageText(0) + " " + path + txt::ReasonNote(reader.Error()));
        if (type == unit)
            context.ResetChannelAfterFailure(static_cast<char>('0' + unit));
        return false;
    }
    for (std::string line; reader.ReadLine(line);)
        lines.push_back(std::move(line));
    reader.Close();

    // Read into a copy, so a file that turns out malformed changes nothing.
    RecordTables loaded = tables;
    try {
        ReadDeviceFile(std::move(lines), type, context.ListLanguage(), loaded);
    } catch (const txt::EConvertError& error) {
        context.ShowMessage(std::string(error.what()) + " " + path);
        return false;
    }
    tables = std::move(loaded);

    // A settings file that is missing gives no saved columns; one that is there but refused (a
    // FIFO, a device, a folder, a file larger than any settings file) is not waited for nor read
    // without end, and the user is told.
    const std::string settingsPath = SettingsPath(context, host);
    std::vector<std::string> settings;
    if (const std::error_code error = txt::ReadSettingsLines(settingsPath, settings))
        if (error != std::errc::no_such_file_or_directory)
            context.ShowMessage(SettingsNotReadText(settingsPath, error));
    RecordValueTable withSaved = tables.Values(unit);
    try {
        ApplySavedColumns(settings, unit, withSaved);
        tables.Values(unit) = std::move(withSaved);
    } catch (const txt::EConvertError& error) {
        context.ShowMessage(std::string(error.what()) + " " + settingsPath);
    }

    host.PaintChannelMarkers();
    return true;
}

}  // namespace pultrix
