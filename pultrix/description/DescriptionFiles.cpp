/*
 * Resolves device file paths, maps lookup digits to section names, and searches for a row from
 * wherever a reader stands.
 */
#include "pultrix/description/DescriptionFiles.h"

#include <array>

#include "platform/text/Paths.h"
#include "pultrix/description/TextFields.h"

namespace pultrix {

std::string DeviceFilePath(const std::string& name, const std::string& programDirectory) {
    // An empty name comes back as it is; only a name without a folder is joined to the program
    // directory.
    if (name.empty() || !txt::FolderOf(name).empty())
        return name;
    return txt::JoinPath(programDirectory, name);
}

std::string_view GeneralSectionName(char digit) {
    static constexpr std::array<std::string_view, 5> kNames = {
        "[DEVICE CODE]", "[DEVICE ADDRESS]", "[VERSION ADDRESS]", "[PSET INCREMENT ADDRESS]",
        "[FILE VERSION]"};
    if (digit < '1' || digit > '5')
        return {};
    // Digit '1' takes entry 0, so the digit order is the order of the list.
    return kNames[static_cast<std::size_t>(digit - '1')];
}

std::string_view DeviceSectionName(char digit) {
    static constexpr std::array<std::string_view, 9> kNames = {
        "[VERSION]",       "[COMMON PARAMETERS]", "[PARAMETER SETS]",
        "[RECORD VALUES]", "[TRIP MESSAGES]",     "[SIZE ADDRESS]",
        "[SIZES]",         "[CONTROL PANEL]",     "[PRINT SETS]"};
    if (digit < '1' || digit > '9')
        return {};
    return kNames[static_cast<std::size_t>(digit - '1')];
}

std::optional<std::string> FindRowAfterSection(txt::TextFileReader& reader,
                                               std::string_view section, std::string_view key,
                                               int keyField) {
    std::string line;
    bool inSection = false;
    // This loop stops at the section line, so the key search starts at the line after it and the
    // section line itself is never tested against the key.
    while (!inSection && reader.ReadLine(line))
        inSection = CsvField(line, 1) == section;
    if (!inSection)
        return std::nullopt;
    // Other section headers do not stop this loop; the reader is left after the matched line.
    while (reader.ReadLine(line))
        if (CsvField(line, keyField) == key)
            return line;
    return std::nullopt;
}

}  // namespace pultrix
