/*
 * Splits a description's entries, in order, into profile values to write and entries left out.
 * Keys beginning with '0' go to [Variable] and all others to [Parameter].
 */
#include "korvane/drive/CnfConversion.h"

#include <algorithm>
#include <optional>

namespace korvane {

std::string ConvertedSection(const std::string& key) {
    return !key.empty() && key[0] == '0' ? "Variable" : "Parameter";
}

CnfConversion ConvertCnfEntries(const TCfgInfo& description) {
    CnfConversion conversion;
    for (const CfgEntry& entry : description.entries) {
        const std::string section = ConvertedSection(entry.key);
        // Only values already kept are searched, so the first entry to write a key keeps it.
        const bool taken = std::any_of(
            conversion.values.begin(), conversion.values.end(), [&](const os::ProfileChange& kept) {
                return kept.section == section && os::SameProfileName(kept.key, entry.key);
            });
        std::optional<std::string> value;
        if (os::IsWritableProfileKey(entry.key) && !taken)
            value = FormatCnfFields(entry);
        if (value)
            conversion.values.push_back({section, entry.key, std::move(*value)});
        else
            conversion.leftOut.push_back(&entry);
    }
    return conversion;
}

}  // namespace korvane
