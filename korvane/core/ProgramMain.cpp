/*
 * Prepares the program start before the application runs. It gathers the start environment and
 * decides whether the settings file in the working folder needs its defaults. It writes them if so
 * and loads the settings record that ProgramMain hands to the application callback. DefaultsDue
 * and WriteDefaults use the same file path from LocalIni. WriteDefaults records the build date
 * that DefaultsDue compares on the next start, so a new build gets its defaults written again.
 */
#include "korvane/core/ProgramMain.h"

#include <pwd.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "korvane/drive/SystemSettings.h"
#include "platform/os/ProfileFile.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/runtime/UserInteraction.h"
#include "platform/text/Paths.h"
#include "platform/text/TextFile.h"

namespace korvane {

namespace {

// Any file name is taken relative to the working folder found at start, not to the settings.
std::string In(const StartEnvironment& start, const std::string& name) {
    return txt::JoinPath(start.workingFolder, name);
}

std::string LocalIni(const StartEnvironment& start) {
    return In(start, "Korvane.ini");
}

}  // namespace

StartEnvironment CurrentStartEnvironment() {
    StartEnvironment start;
    std::error_code error;
    // With the error_code overload a failure does not throw; workingFolder then holds an empty
    // path.
    start.workingFolder = std::filesystem::current_path(error).string();
    // __DATE__ is fixed when this file is compiled, so it changes with each rebuild.
    start.buildDate = __DATE__;
    // userName stays unset when the user id has no passwd entry or no name.
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_name)
        start.userName = user->pw_name;
    start.secondsSinceEpoch = static_cast<std::uint64_t>(std::time(nullptr));
    return start;
}

bool DefaultsDue(const StartEnvironment& start) {
    const std::string ini = LocalIni(start);
    // Any one of the three conditions makes the defaults due. A missing key yields the given
    // default instead of an error.
    return !txt::CanOpenForReading(ini) ||
           os::ReadProfileString(ini, "SpezialInfo", "ProgramDate", "") != start.buildDate ||
           os::ReadProfileString(ini, "System", "Korvane.ini", "").empty();
}

os::ProfileSave WriteDefaults(const StartEnvironment& start) {
    const std::string ini = LocalIni(start);
    std::vector<os::ProfileChange> changes;
    // Every change is collected and then written by a single WriteProfileStrings call at the end.
    auto write = [&](const char* section, const char* key, std::optional<std::string> value) {
        changes.push_back({section, key, std::move(value)});
    };
    const SettingsProfile profile;
    const auto writeDefault = [&](const ProfileText& entry) {
        changes.push_back(entry.FirstStartDefault(start.workingFolder));
    };
    writeDefault(profile.DataFilePath);
    // LanguageLibrary is given two changes in this list: first nullopt, later its first-start
    // default. They keep this order within the one save.
    changes.push_back(profile.LanguageLibrary.ChangeTo(std::nullopt));
    for (const ProfileText* folder :
         {&profile.LstDir, &profile.TxtDir, &profile.KomDir, &profile.ParDir, &profile.CnfDir,
          &profile.CfgDir, &profile.IwkDir, &profile.SystemDir})
        writeDefault(*folder);
    // This key names the settings file itself. DefaultsDue checks it, and ProgramMain reads it to
    // find the file to load.
    write("System", "Korvane.ini", ini);
    writeDefault(profile.HelpPath);
    writeDefault(profile.HelpVarPath);
    writeDefault(profile.HtmlStartPage);
    write("System", "Korvane.bmp", In(start, "Images/Korvane.bmp"));
    writeDefault(profile.LanguageLibrary);
    writeDefault(profile.CnfPath);
    writeDefault(profile.CnfHtmlPath);
    if (start.userName)
        write("SpezialInfo", "User", *start.userName);
    // The start time is stored as decimal seconds since the epoch.
    write("SpezialInfo", "Init", std::to_string(start.secondsSinceEpoch));
    write("SpezialInfo", "ProgramDate", start.buildDate);
    return os::WriteProfileStrings(ini, changes);
}

int ProgramMain(const StartEnvironment& start, rt::UserInteraction& services,
                const std::function<int(TSystemSettings)>& runApplication) {
    // Without the data file nothing else happens: the settings file is neither read nor written.
    if (!txt::CanOpenForReading(In(start, "Korvane.dat"))) {
        services.MessageBox("File 'Korvane.Dat' not found !", "Message No. 202",
                            rt::MB_OK | rt::MB_ICONERROR);
        return -1;
    }
    std::string iniPath;
    if (DefaultsDue(start)) {
        // After the defaults, the local file is loaded directly. Otherwise the file named by its
        // System/Korvane.ini key is loaded, which may lie elsewhere.
        WriteDefaults(start);
        iniPath = LocalIni(start);
    } else {
        iniPath = os::ReadProfileString(LocalIni(start), "System", "Korvane.ini", "");
    }
    TSystemSettings settings;
    settings.Profile.Load(iniPath);
    return runApplication(std::move(settings));
}

}  // namespace korvane
