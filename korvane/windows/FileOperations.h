#pragma once
// The file operations the windows call on drive descriptions, file policies and command files.
// The windows reach them only through this record, so the program and the tests decide what
// answers.

#include <functional>
#include <string>
#include <vector>

#include "platform/os/ProfileFile.h"

namespace korvane {

class CsApplication;
class TFortschrittDialog;
class TSprache;
struct SettingsProfile;

struct FileOperations {
    // Whether `path` is a drive description the program can use.
    std::function<bool(const std::string& path)> CheckCnfFile;
    // Sets the file-policy flags for `path`; with `ask`, asks about a read-only file. 1: the
    // file may be used; 2: cancelled; other: try again.
    std::function<int(const std::string& path, bool ask)> ApplyFilePolicy;

    // The program's description check (only for a file that can be read) and file policy on the
    // settings record of `application`, asking in its language of the moment.
    static FileOperations Default(CsApplication& application);
};

// The HTML page beside a description: the same folder and name with ".htm", when that file
// can be read; else empty.
std::string PageBesideDescription(const std::string& cnfPath);

// Takes the HTML page beside the profile's description (CnfHtmlPath) and gives the writes that
// store both in the settings file, for one save with `before` (StoreUserSettings): the page only
// with a description the file can hold, so that the file keeps the two that belong together.
std::vector<os::ProfileChange> DescriptionChanges(SettingsProfile& profile,
                                                  std::vector<os::ProfileChange> before = {});

}  // namespace korvane
