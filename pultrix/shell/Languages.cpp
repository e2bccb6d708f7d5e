// The language switch of the main window: the texts of one language row of general.csv go to
// every window text whose key the key row names; then what depends on the language is reloaded.

#include "platform/runtime/EventLoop.h"
#include "platform/runtime/UserInteraction.h"
#include "platform/text/Paths.h"
#include "platform/text/TextFile.h"
#include "pultrix/description/DescriptionFiles.h"
#include "pultrix/description/TextFields.h"
#include "pultrix/parameters/LoadDataFile.h"
#include "pultrix/shell/LanguageTargets.h"
#include "pultrix/shell/PultrixProgram.h"

namespace pultrix {

namespace {

constexpr const char* kListLanguageKey = "LanguageInLists";

int CountSeparators(const std::string& line) {
    int count = 0;
    for (char c : line)
        count += c == ';' ? 1 : 0;
    return count;
}

// The key row of general.csv's [LANGUAGES] section and the row of the language `name` in it;
// false when the file has no such row.
bool ReadLanguageRows(txt::TextFileReader& reader, const std::string& name, std::string& keyRow,
                      std::string& languageRow) {
    std::string line;
    while (reader.ReadLine(line))
        if (CsvField(line, 1) == "[LANGUAGES]")
            break;
    if (!reader.ReadLine(keyRow))
        return false;
    while (reader.ReadLine(line)) {
        if (CsvField(line, 1) == name) {
            languageRow = line;
            return true;
        }
    }
    return false;
}

}  // namespace

void TFormMain::ApplyLanguage(const std::string& name) {
    program_.Unit.ListLanguage = name;

    txt::TextFileReader reader(kDescriptionFiles, kGeneralLineLimit);
    if (!reader.Open(txt::JoinPath(ProgramDirectory, "general.csv"))) {
        rt::ShowMessage(Messages.Text(0) + " " + " general.csv" + txt::ReasonNote(reader.Error()));
        return;
    }
    std::string keyRow;
    std::string languageRow;
    const bool found = ReadLanguageRows(reader, name, keyRow, languageRow);
    reader.Close();
    if (found)
        SetLanguageTexts(keyRow, languageRow);

    for (int item = 1; item <= kLanguageItems; ++item)
        if (LanguageItem(item).Caption() == name)
            LanguageItem(item).SetChecked(true);
    ReloadLanguageDescriptions();
}

void TFormMain::SetLanguageTexts(const std::string& keyRow, const std::string& languageRow) {
    const int columns = CountSeparators(keyRow);
    const auto targets = LanguageTargets(program_);
    for (int k = 2; k <= columns + 1; ++k) {
        const std::string key = CsvField(keyRow, k);
        const std::string text = CsvField(languageRow, k);
        if (key == kListLanguageKey) {
            program_.Unit.ListLanguage = text;
        } else if (auto it = targets.find(key); it != targets.end()) {
            for (const TextSetter& set : it->second)
                set(text);
        }
        rt::ProcessMessages();
    }
}

void TFormMain::ReloadLanguageDescriptions() {
    ParameterData& parameters = program_.Parameters;
    // The shown tables follow: the connected unit's is refreshed, the file's rebuilt while the
    // file names no device type.
    LanguageFallback fallback;
    if (parameters.connected.descriptions.lines.size() > 1 &&
        LoadDataFile(ParameterSource::Connected, program_.Host, parameters, program_.Records.trips,
                     &fallback)) {
        program_.Host.LogLanguageFallback(fallback);
        program_.BuildParameterTable(ParameterSource::Connected, false);
    }
    if (parameters.file.descriptions.lines.size() > 1 &&
        LoadDataFile(ParameterSource::File, program_.Host, parameters, program_.FileTrips,
                     &fallback)) {
        program_.Host.LogLanguageFallback(fallback);
        program_.BuildParameterTable(ParameterSource::File,
                                     parameters.fileIdentity.deviceType.empty());
    }
    for (int unit = 1; unit <= TFormSet::kChannels; ++unit) {
        if (program_.FormSet.Channel(unit).Activate.Checked())
            LoadRecordDefinitions(unit, program_.Host, program_.Host, program_.Records);
        else if (program_.Records.Values(unit).RowCount() > 1)
            LoadRecordDefinitions(10 + unit, program_.Host, program_.Host, program_.Records);
    }
}

}  // namespace pultrix
