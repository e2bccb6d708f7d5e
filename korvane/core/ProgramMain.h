#pragma once
// The program entry's work before the frame: the data file check, the defaults of the settings
// file on the first run and after every change of build, and the settings record.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "korvane/drive/SystemSettings.h"

namespace rt {
class UserInteraction;
}

namespace korvane {

// What the start takes from its surroundings.
struct StartEnvironment {
    std::string workingFolder;  // where Korvane.dat and Korvane.ini lie
    std::string buildDate;      // "Jun  4 2011": month, day padded with a blank, year
    std::optional<std::string> userName;
    std::uint64_t secondsSinceEpoch = 0;
};

// The current folder, this build's date, the user's name and the time now.
StartEnvironment CurrentStartEnvironment();

// Whether the defaults are due: the settings file cannot be read, was written by another
// build, or names no settings file.
bool DefaultsDue(const StartEnvironment& start);
// Writes the defaults into the settings file of the working folder as one save; other keys stay.
os::ProfileSave WriteDefaults(const StartEnvironment& start);

// Without Korvane.dat: message 202 and -1. Otherwise the defaults when due, the settings record,
// and the result of `runApplication`, which is given the settings record.
int ProgramMain(const StartEnvironment& start, rt::UserInteraction& services,
                const std::function<int(TSystemSettings)>& runApplication);

}  // namespace korvane
