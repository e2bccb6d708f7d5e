// The persisted profile: each entry stores itself under its key of the settings file, and the
// start reads back the ones the program starts with.
#include "DriveFixture.h"

namespace {

using korvane::SettingsProfile;

class SettingsProfileTest : public DriveTest {};

// Stores every entry into a fresh profile, then loads a second profile that already holds earlier
// values from the same file.
TEST_F(SettingsProfileTest, EachEntryStoresItselfUnderItsKeyAndTheStartReadsItsOwnBack) {
    const struct {
        // A pointer to a member lets one loop reach each ProfileText entry of the profile.
        korvane::ProfileText SettingsProfile::*entry;
        const char* key;
        // False for the two Cnf keys: they are stored, but Load leaves them empty.
        bool readAtStart;
    } entries[] = {
        {&SettingsProfile::DataFilePath, "Korvane.dat", true},
        {&SettingsProfile::HelpPath, "Korvane.Hlp", true},
        {&SettingsProfile::HelpVarPath, "Korvane.Var", true},
        {&SettingsProfile::HtmlStartPage, "Korvane.Htm", true},
        {&SettingsProfile::CnfPath, "Cnf-Datei", false},
        {&SettingsProfile::CnfHtmlPath, "CNF-HTM-Datei", false},
        {&SettingsProfile::TxtDir, "Selvik.TxtDir", true},
        {&SettingsProfile::KomDir, "Selvik.KomDir", true},
        {&SettingsProfile::ParDir, "Selvik.ParDir", true},
        {&SettingsProfile::CnfDir, "Selvik.CnfDir", true},
        {&SettingsProfile::CfgDir, "Selvik.CfgDir", true},
        {&SettingsProfile::IwkDir, "Selvik.IwkDir", true},
        {&SettingsProfile::LstDir, "Selvik.LstDir", true},
        {&SettingsProfile::SystemDir, "Selvik.SystemDir", true},
    };
    SettingsProfile stored;
    stored.UseSettingsFile(Path("Korvane.ini"));
    for (const auto& e : entries) {
        // Each key gets its own value, so a read from the wrong key would show up.
        const std::string value = std::string("/kept/") + e.key;
        // With a null language, Store returns true, keeps the value and writes it under the System
        // section.
        EXPECT_TRUE((stored.*e.entry).Store(nullptr, stored.IniPath, value)) << e.key;
        EXPECT_EQ((stored.*e.entry).Value(), value);
        EXPECT_EQ(os::ReadProfileString(stored.IniPath, "System", e.key, "<none>"), value);
    }

    // Values set before Load show what Load clears: CnfPath is not read back, so it ends empty
    // instead of keeping its old value.
    SettingsProfile started;
    started.CnfPath.Set("chosen before");
    started.LastCommandFile.Choose("chosen before");
    // Whatever these two policy calls set, Load leaves all four flags at 1.
    started.FilePolicyFlags.TakePolicy(true, false, false);
    started.FilePolicyFlags.TakePolicy(false, false, false);
    started.Load(Path("Korvane.ini"));
    EXPECT_EQ(started.IniPath.Get(), Path("Korvane.ini"));
    for (const auto& e : entries)
        EXPECT_EQ((started.*e.entry).Value(),
                  e.readAtStart ? std::string("/kept/") + e.key : std::string())
            << e.key;
    EXPECT_EQ(started.LastCommandFile.Value(), "");
    EXPECT_EQ(started.FilePolicyFlags.Flags(), (std::array<std::uint8_t, 4>{1, 1, 1, 1}));
}

// A value holding a newline cannot be a line of the settings file. Store returns false but keeps
// the value in memory.
TEST_F(SettingsProfileTest, AValueTheFileCannotHoldIsKeptForTheRunButNotStored) {
    LoadLanguage();
    SettingsProfile profile;
    profile.UseSettingsFile(Path("Korvane.ini"));
    ASSERT_TRUE(profile.KomDir.Store(nullptr, profile.IniPath, "/old/"));
    const std::string before = Read("Korvane.ini");
    EXPECT_FALSE(profile.KomDir.Store(language.get(), profile.IniPath, "/new\nfolder/"));
    EXPECT_EQ(profile.KomDir.Value(), "/new\nfolder/");
    // The file is untouched, and the warning comes from the loaded language as message 203.
    EXPECT_EQ(Read("Korvane.ini"), before);
    ASSERT_EQ(services.Shown().size(), 1u);
    EXPECT_EQ(services.Shown()[0].caption, "Warning - message no. 203");
}

// longPath has 301 characters. Each path into an entry (the settings file path, Set, Store in
// memory and in the file, and SetFolder) cuts it to its first kMaxPathText characters.
TEST_F(SettingsProfileTest, EveryWayIntoAnEntryCutsTheValueToTheField) {
    const std::string longPath = "/" + std::string(300, 'p');
    const std::string cut = longPath.substr(0, korvane::kMaxPathText);
    SettingsProfile profile;
    profile.UseSettingsFile(longPath);
    EXPECT_EQ(profile.IniPath.Get(), cut);

    // Points back to a real file, so that Store can write.
    profile.UseSettingsFile(Path("Korvane.ini"));
    profile.CnfPath.Set(longPath);
    EXPECT_EQ(profile.CnfPath.Value(), cut);
    ASSERT_TRUE(profile.HelpPath.Store(nullptr, profile.IniPath, longPath));
    EXPECT_EQ(profile.HelpPath.Value(), cut);
    EXPECT_EQ(os::ReadProfileString(profile.IniPath, "System", "Korvane.Hlp", ""), cut);
    // The folder part is longPath plus '/', which is longer still and is cut to the same prefix.
    korvane::SetFolder(profile.KomDir, longPath + "/file.kom");
    EXPECT_EQ(profile.KomDir.Value(), cut);
}

}  // namespace
