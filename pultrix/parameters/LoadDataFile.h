#pragma once
// Loads the parameter part of a source's device description files: the "[PARAMETER SETS]" lines
// in the applied language, the trip texts of "[TRIP MESSAGES]", and the two transfer plans built
// from them.

#include <string>

#include "pultrix/description/LookupContext.h"
#include "pultrix/description/RecordTables.h"
#include "pultrix/parameters/ParameterData.h"

namespace pultrix {

// The files of `source`: for 'C' channel 1's automatic device file, first resolved to the nearest
// existing file and written back (`LookupContext::SetDeviceFile`), or with a manual choice every
// file chosen for channel 1; for 'F' the parameter file's data files, to which a name made of the
// first three characters of its device type, its software version and ".csv" is added when the
// list is empty. A name without a folder is opened in the program directory.
//
// Each file's text lines are those of the applied language, or "*English" when its
// "[PARAMETER SETS]" has none. The trip texts ('C': unit 1's, 'F': the file's) come from the
// applied language only, from the last file that has the section.
//
// True when every file was read and the lists were rebuilt. The descriptions, lists and trip
// texts change only then. A file that does not open shows "File not found " and its name and, for
// 'C', resets channel 1; a description line with a malformed write order or register count shows
// the conversion error; both return false.
//
// `fallback`, when given, counts the parameters that had no text line of the language and were
// given their English one (or an empty one), and names the first of them by its menu.
struct LanguageFallback {
    int count = 0;
    std::string firstMenu;
};
bool LoadDataFile(ParameterSource source, LookupContext& context, ParameterData& data,
                  TripTable& trips, LanguageFallback* fallback = nullptr);

// The one log line of a load that fell back on English texts; empty when none did.
std::string LanguageFallbackLogLine(const LanguageFallback& fallback);

}  // namespace pultrix
