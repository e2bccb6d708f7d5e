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

}  // namespace

void TFormMain::ApplyLanguage(const std::string& name) {
    std::string& listLanguage = program_.Unit.ListLanguage;
    listLanguage = name;

    txt::TextFileReader reader(kDescriptionFiles, kGeneralLineLimit);
    if (!reader.Open(txt::JoinPath(ProgramDirectory, "general.csv"))) {
        rt::ShowMessage(Messages.Text(0) + " " + " general.csv" + txt::ReasonNote(reader.Error()));
        return;
    }
    std::string line;
    std::string keyRow;
    std::string languageRow;
    bool found = false;
    while (reader.ReadLine(line))
        if (CsvField(line, 1) == "[LANGUAGES]")
            break;
    if (reader.ReadLine(keyRow)) {
        while (reader.ReadLine(line)) {
            if (CsvField(line, 1) == name) {
                languageRow = line;
                found = true;
                break;
            }
        }
    }
    reader.Close();

    if (found) {
        const int columns = CountSeparators(keyRow);
        const auto targets = LanguageTargets(program_);
        for (int k = 2; k <= columns + 1; ++k) {
            const std::string key = CsvField(keyRow, k);
            const std::string text = CsvField(languageRow, k);
            if (key == kListLanguageKey) {
                listLanguage = text;
            } else if (auto it = targets.find(key); it != targets.end()) {
                for (const TextSetter& set : it->second)
                    set(text);
            }
            rt::ProcessMessages();
        }
    }

    for (int item = 1; item <= kLanguageItems; ++item)
        if (LanguageItem(item).Caption() == name)
            LanguageItem(item).SetChecked(true);

    // Reload the descriptions whose texts follow the language.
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
