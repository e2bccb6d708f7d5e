#pragma once
// The curve recorder's settings section of Korvane.ini ("IKurve" for the 207x series, "IKurve82"
// for the 208x series), with Korvane.dat supplying the shipped defaults when the ini lacks it.

#include <string>

#include "korvane/curves/CurveData.h"
#include "platform/os/ProfileFile.h"

namespace korvane {

// The section of the model series: "IKurve" (207x) or "IKurve82" (208x).
std::string CurveSection(bool series207x);

// Fills `setup` from the section: from `iniPath` when it holds "AnzGroessen", else from
// `dataPath`. Quantities, diagrams and curves are replaced; the time base keeps its values when
// a key gives no number. More than five diagrams or six curves are left out.
void LoadCurveSettings(CurveSetup& setup, const std::string& section, const std::string& iniPath,
                       const std::string& dataPath);

// Rewrites the section in `iniPath` from `setup`: the old section removed and the new keys written
// in one locked update (os::WriteProfileStrings); the result says why the file was not written.
os::ProfileSave SaveCurveSettings(const CurveSetup& setup, const std::string& section,
                                  const std::string& iniPath, bool series207x);

// Removes `section` (its header matched without regard to case, up to the next line beginning
// with "[") from `iniPath`. The new file replaces the old one only once it is complete. False
// when the file could not be read or written; a missing file has no section to remove.
bool RemoveIniSection(const std::string& iniPath, const std::string& section);

// Re-formats a limit text as the integer the drive word holds: 32-bit when the address ends in
// "l" or "L", else 16-bit (wrapped); a fraction is cut off, a text without a number becomes 0.
std::string NormaliseLimitText(const std::string& text, const std::string& address);

// A definition as a settings value: five fields, or eleven for a formula quantity on 207x; on
// 208x the address field is the designator.
std::string DefinitionValue(const Tini_struct& definition, bool series207x);
// A settings value split at ";" (consecutive separators count as one) into a definition.
Tini_struct ParseDefinition(const std::string& value);

}  // namespace korvane
