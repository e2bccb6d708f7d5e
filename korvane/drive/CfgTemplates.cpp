/*
 * Builds the sections of a new configuration file from the templates of a data file, for either
 * drive series. Each template value is read from the profile file and cut to 255 characters. It is
 * then composed into ProfileSection objects. Their Write updates a key that is already present in
 * place instead of adding it again. ProfileLines turns the finished sections into the file's
 * lines. Entries selected for the 208x are labelled with the language's variable names. Templates
 * that are empty or lack a flag word are reported to the host.
 */
#include "korvane/drive/CfgTemplates.h"

#include <algorithm>
#include <cstdio>

#include "korvane/drive/CoreHost.h"
#include "korvane/drive/TCfgInfo.h"
#include "korvane/drive/TSprache.h"
#include "korvane/drive/VariableNames.h"
#include "platform/os/ProfileFile.h"
#include "platform/os/RegistryFile.h"
#include "platform/runtime/MessageBoxStyle.h"

namespace korvane {

namespace {

constexpr int kNoEntryText = 13180;
// The language texts are numbered from these bases. Parameter `i` is at kFirstParameterName + i,
// variable id `id` at kFirstVariableName + id, and data set n at kFirstDataSetName + n - 1.
constexpr int kFirstParameterName = 13611;
constexpr int kFirstVariableName = 13650;
constexpr int kFirstDataSetName = 13748;
constexpr std::size_t kMaxTemplate = 255;
// An entry template needs eight ';'-separated fields, which means at least seven semicolons.
constexpr std::size_t kEntryFields = 8;
// The bit of a template's flag word that marks the selected entry as shown ("1;").
constexpr unsigned long kShownFlag = 0x8000;
// Windows-1252, as every text the program writes.
constexpr const char kUnknown[] = "unbekannt (wird sp\xe4ter implementiert)";

// The drive's memory words: not shown below 0x0E00, shown from there on.
struct MemoryWords {
    unsigned first, last;
    const char* flags;
};
// Each region gives one key per even address, both ends included. The first gives (0x0DFE -
// 0x0B30) / 2 + 1 = 360 keys and the second gives 56.
constexpr MemoryWords kMemoryWords[] = {{0x0B30, 0x0DFE, "0x00000000"},
                                        {0x0E00, 0x0E6E, "0x00010000"}};

// The texts of the selection lists, by variable id.
constexpr std::pair<int, int> kListTexts[] = {
    {43, 13752}, {39, 13753}, {40, 13754}, {45, 13755}, {46, 13756}, {47, 13757},
    {57, 13758}, {66, 13759}, {74, 13760}, {77, 13761}, {79, 13762}, {83, 13763},
    {86, 13764}, {90, 13765}, {91, 13766}, {98, 13767}, {99, 13768}};

// Without a ';' the whole text is returned.
std::string UpToSemicolon(const std::string& text) {
    return text.substr(0, text.find(';'));
}

std::string Template(const std::string& dataFile, const std::string& section,
                     const std::string& key) {
    return os::ReadProfileString(dataFile, section, key, "").substr(0, kMaxTemplate);
}

// The third ';'-separated field read as a hexadecimal flag word.
bool ReadFlagWord(const std::string& value, unsigned long& flags) {
    // Steps past two semicolons. Fewer than two means there is no third field.
    std::size_t start = 0;
    for (int i = 0; i < 2; ++i) {
        start = value.find(';', start);
        if (start == std::string::npos)
            return false;
        ++start;
    }
    // The field runs to the next ';' or to the end. For example, "Name;x;8000;..." yields 0x8000.
    const std::string field = value.substr(start, value.find(';', start) - start);
    return std::sscanf(field.c_str(), "%lx", &flags) == 1;
}

// Every entry of a Korvane.dat section into [Auswahl]: shown when its flag word has 0x8000,
// labelled with the language's name of the variable.
void SelectEntries(TSprache& language, CoreHost* host, const std::string& dataFile,
                   const std::string& section, int emptyMessage, int unreadableMessage,
                   ProfileSection& selection) {
    // A reported key is skipped. The message carries the section and key as its detail.
    for (const std::string& key : os::ReadProfileKeys(dataFile, section)) {
        const std::string value = Template(dataFile, section, key);
        unsigned long flags = 0;
        const int message = value.empty()                 ? emptyMessage
                            : !ReadFlagWord(value, flags) ? unreadableMessage
                                                          : 0;
        if (message != 0) {
            CoreMessage report = CoreMessage::Text(kErrorCaptionText, message, kNoEntryText,
                                                   rt::MB_OK | rt::MB_ICONSTOP);
            report.detail = section + "\n" + key;
            Report(host, report);
            continue;
        }
        // A key that names no variable is left out without a report.
        const int id = FindVariableId(key);
        if (id < 0)
            continue;
        const std::string name = UpToSemicolon(language.Text(kFirstVariableName + id));
        // The value is "1;" or "0;" followed by the first field of the language's variable text.
        selection.Write(key, ((flags & kShownFlag) ? "1;" : "0;") + name);
    }
}

}  // namespace

// Keys are compared with SameRegistryName. A match keeps its first spelling and its place, and
// only its value changes.
void ProfileSection::Write(const std::string& key, const std::string& value) {
    const auto same = [&key](const auto& stored) {
        return os::SameRegistryName(stored.first, key);
    };
    if (auto at = std::find_if(keys.begin(), keys.end(), same); at != keys.end())
        at->second = value;
    else
        keys.emplace_back(key, value);
}

// A section with no keys still gets its header line. The blank line goes only between sections.
std::vector<std::string> ProfileLines(const std::vector<ProfileSection>& sections) {
    std::vector<std::string> lines;
    for (const ProfileSection& section : sections) {
        if (!lines.empty())
            lines.emplace_back();
        lines.push_back("[" + section.name + "]");
        for (const auto& [key, value] : section.keys)
            lines.push_back(key + "=" + value);
    }
    return lines;
}

std::vector<ProfileSection> ConfigurationFromTemplates207x(TSprache& language,
                                                           const std::string& dataFile) {
    ProfileSection parameters{"Parameter", {}};
    const std::vector<std::string>& keys = ParameterKeys207x();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::string value = Template(dataFile, "Parameter", keys[i]);
        // Field count is semicolons + 1. A template with fewer than eight fields is skipped.
        if (std::count(value.begin(), value.end(), ';') + 1 < std::ptrdiff_t{kEntryFields})
            continue;
        // The entry is written only when ReplaceLeadingText reports success.
        if (language.ReplaceLeadingText(value, kFirstParameterName + static_cast<int>(i)))
            parameters.Write(keys[i], value);
    }
    ProfileSection variables{"Variable", {}};
    for (const MemoryWords& words : kMemoryWords) {
        for (unsigned address = words.first; address <= words.last; address += 2) {
            char key[8], value[96];
            std::snprintf(key, sizeof key, "%04X", address);
            // For 0x0B30 the key is "0B30" and the value is "Speicher
            // 0x0B30;0x0b30;[];-32767;32767;1;0x00000000;g".
            std::snprintf(value, sizeof value, "Speicher 0x%04X;0x%04x;[];-32767;32767;1;%s;g",
                          address, address, words.flags);
            variables.Write(key, value);
        }
    }
    return {parameters, variables};
}

std::vector<ProfileSection> ConfigurationFromTemplates208x(TSprache& language, CoreHost* host,
                                                           const std::string& dataFile,
                                                           int modelNumber) {
    ProfileSection info{"Info", {}};
    info.Write("Umrichter", std::to_string(modelNumber));
    info.Write("Applikation", kUnknown);
    info.Write("Firmware", kUnknown);
    ProfileSection selection{"Auswahl", {}};
    // The keys are dsatz1 to dsatz4, all shown, labelled with the four data-set texts.
    for (int set = 0; set < 4; ++set)
        selection.Write("dsatz" + std::to_string(set + 1),
                        "1;" + language.Text(kFirstDataSetName + set));
    // Limits come first, so a key also present in [Datensatz] keeps its place but takes the
    // data-set value.
    SelectEntries(language, host, dataFile, "Grenzwerte", 2609, 2610, selection);
    SelectEntries(language, host, dataFile, "Datensatz", 2611, 2612, selection);
    ProfileSection lists{"tab", {}};
    for (const std::string& key : os::ReadProfileKeys(dataFile, "tab")) {
        const std::string value = Template(dataFile, "tab", key);
        if (value.empty())
            continue;
        const int id = FindVariableId(key);
        int text = 0;  // not in the language file: reported, and "-" written
        // A key that names no variable has id -1. That matches no pair, so the text stays 0.
        for (const auto& [variable, listText] : kListTexts)
            if (variable == id)
                text = listText;
        // The first field of the template is joined by ';' to the list text.
        lists.Write(key, UpToSemicolon(value) + ";" + language.Text(text));
    }
    return {info, selection, lists};
}

}  // namespace korvane
