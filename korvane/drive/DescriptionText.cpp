/*
 * Replaces text within a length limit, and checks whether a configuration file fits the drive
 * series chosen in the settings by reading one profile key from the file (for 207x only when its
 * extension is ".CFG").
 */
#include "korvane/drive/DescriptionText.h"

#include <cctype>

#include "korvane/drive/SystemSettings.h"
#include "platform/os/ProfileFile.h"

namespace korvane {

int ReplaceText(std::string& text, std::size_t maxLength, const std::string& find,
                const std::string& replacement) {
    if (text.size() > maxLength)
        return -1;
    if (find.empty())
        return static_cast<int>(text.size());
    std::string result;
    std::size_t start = 0;
    // Each search starts after the last match, so a replacement's own text is never searched
    // again: "aa" with "a" replaced by "ab" gives "abab", not an endless loop.
    for (std::size_t at = text.find(find); at != std::string::npos; at = text.find(find, start)) {
        result.append(text, start, at - start).append(replacement);
        start = at + find.size();
    }
    result.append(text, start, std::string::npos);
    if (result.size() > maxLength)
        return -1;
    text = std::move(result);
    return static_cast<int>(text.size());
}

bool CheckCnfFile(const TSystemSettings& settings, const char* path) {
    if (!path)
        return false;
    if (settings.Session.DriveFamily == 0)
        return !os::ReadProfileString(path, "Auswahl", "fmaxabs", "").empty();
    const std::string name(path);
    // With no separator find_last_of gives npos, and npos + 1 wraps to 0, so the name starts at
    // the path's beginning.
    const std::size_t nameStart = name.find_last_of("\\/") + 1;
    std::size_t dot = name.rfind('.');
    // A dot inside a directory name, as in "a.b/file", is no extension.
    if (dot != std::string::npos && dot < nameStart)
        dot = std::string::npos;
    std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    for (char& c : extension)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (extension != ".CFG")
        return true;
    return !os::ReadProfileString(path, "Parameter", "F0", "").empty();
}

}  // namespace korvane
