/*
 * Runs ProgramMain against the test's temporary folder with a fixed working folder, user name,
 * build date and clock, so the settings file it writes can be compared as literal text. The
 * callback passed in stands for the application: it counts its calls and moves the settings record
 * ProgramMain hands over into the fixture's record, which the tests then inspect. The tests cover
 * a start without the data file, a first start, later starts of the same or another build, and a
 * settings file that names another one. StoreFolder is checked apart from any start.
 */
#include "KorvaneFixture.h"
#include "RenewedRecord.h"
#include "korvane/core/ProgramMain.h"
#include "platform/runtime/MessageBoxStyle.h"

namespace {

using korvane::ProgramMain;
using korvane::StartEnvironment;

class ProgramMainTest : public KorvaneTest {
  protected:
    // The default date has two blanks before the day; a later test passes the one-blank form so
    // that the same day counts as another build.
    StartEnvironment Start(const std::string& date = "Jun  4 2011") const {
        StartEnvironment start;
        start.workingFolder = dir_.string();
        start.buildDate = date;
        start.userName = "tech";
        // The expected file on first start holds this exact number as Init.
        start.secondsSinceEpoch = 1307190600;
        return start;
    }
    // runs_ is reset on each call, so it counts only this start's calls. The callback returns 0
    // the first time and 99 after that, so a result of 0 with runs_ at 1 shows one call whose
    // result came back.
    int Run(const StartEnvironment& start) {
        runs_ = 0;
        // Renew rebuilds the fixture's record in place, so code that holds a reference to it sees
        // the loaded settings.
        return ProgramMain(start, services, [this](korvane::TSystemSettings settings) {
            Renew(Settings(), std::move(settings));  // the application object takes the record
            return ++runs_ == 1 ? 0 : 99;
        });
    }
    // Joins with '/' by string concatenation, the form the expected settings file text is built
    // in.
    std::string W(const std::string& name) const { return dir_.string() + "/" + name; }
    int runs_ = 0;
};

// Without the data file the callback never runs, one error box is shown and no settings file is
// created. The text names 'Korvane.Dat', while the file the other tests write is 'Korvane.dat'.
TEST_F(ProgramMainTest, WithoutDataFileOnlyMessage202AndMinusOne) {
    EXPECT_EQ(Run(Start()), -1);
    EXPECT_EQ(runs_, 0);
    const auto shown = services.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "File 'Korvane.Dat' not found !");
    EXPECT_EQ(shown[0].caption, "Message No. 202");
    EXPECT_EQ(shown[0].style, rt::MB_OK | rt::MB_ICONERROR);
    EXPECT_FALSE(std::filesystem::exists(Path("Korvane.ini")));
}

// A data file holding only an empty section is enough for a start. The expected text fixes the key
// order, the CRLF line ends, the blank line between sections and the trailing '/' on every folder.
TEST_F(ProgramMainTest, FirstStartWritesTheDefaultsInOrderAndLoadsThem) {
    Write("Korvane.dat", "[Umrichter]\r\nAnzahl=0\r\n");
    EXPECT_EQ(Run(Start()), 0);
    EXPECT_EQ(runs_, 1);
    const std::string data = W("Daten") + "/";
    EXPECT_EQ(Read("Korvane.ini"),
              "[System]\r\n"
              "Korvane.dat=" +
                  W("Korvane.dat") +
                  "\r\n"
                  "Selvik.LstDir=" +
                  data +
                  "\r\n"
                  "Selvik.TxtDir=" +
                  data +
                  "\r\n"
                  "Selvik.KomDir=" +
                  data +
                  "\r\n"
                  "Selvik.ParDir=" +
                  data +
                  "\r\n"
                  "Selvik.CnfDir=" +
                  data +
                  "\r\n"
                  "Selvik.CfgDir=" +
                  data +
                  "\r\n"
                  "Selvik.IwkDir=" +
                  data +
                  "\r\n"
                  "Selvik.SystemDir=" +
                  data +
                  "\r\n"
                  "Korvane.ini=" +
                  W("Korvane.ini") +
                  "\r\n"
                  "Korvane.Hlp=" +
                  W("englisch.hlp") +
                  "\r\n"
                  "Korvane.Var=" +
                  W("englisch.var") +
                  "\r\n"
                  "Korvane.Htm=" +
                  W("Html/AutorE.htm") +
                  "\r\n"
                  "Korvane.bmp=" +
                  W("Images/Korvane.bmp") +
                  "\r\n"
                  "SprachDll=" +
                  W("englisch.lng") +
                  "\r\n"
                  "Cnf-Datei=" +
                  data +
                  "Lift_e.cnf\r\n"
                  "CNF-HTM-Datei=" +
                  data +
                  "Lift_e.htm\r\n"
                  "\r\n"
                  "[SpezialInfo]\r\n"
                  "User=tech\r\n"
                  "Init=1307190600\r\n"
                  "ProgramDate=Jun  4 2011\r\n");
    EXPECT_EQ(Settings().Profile.IniPath.Get(), W("Korvane.ini"));
    EXPECT_EQ(Settings().Profile.DataFilePath.Value(), W("Korvane.dat"));
    EXPECT_EQ(Settings().Profile.KomDir.Value(), data);
    EXPECT_EQ(Settings().Profile.HtmlStartPage.Value(), W("Html/AutorE.htm"));
    EXPECT_EQ(Settings().Session.ModelNumber, -1);
    EXPECT_EQ(Settings().Session.RatedCurrent, -1.0f);
    EXPECT_EQ(app->EditorFlag(), 1);  // no document window open
}

// The first run writes the defaults. The user's keys are added after it.
TEST_F(ProgramMainTest, SameBuildWritesNothingAnotherBuildKeepsTheUsersKeys) {
    Write("Korvane.dat", "");
    Run(Start());
    // The user's own keys, and a folder outside the program folder.
    os::WriteProfileString(Path("Korvane.ini"), "System", "ComPort", "2");
    os::WriteProfileString(Path("Korvane.ini"), "System", "Selvik.KomDir", "/elsewhere/");
    os::WriteProfileString(Path("Korvane.ini"), "Vorgaben", "QLT_Unenn", "400");
    const std::string before = Read("Korvane.ini");

    // With the same build date the file stays byte for byte as it was, and the user's folder is
    // the one loaded.
    Run(Start());
    EXPECT_EQ(Read("Korvane.ini"), before);
    EXPECT_EQ(Settings().Profile.KomDir.Value(), "/elsewhere/");

    Run(Start("Jun 4 2011"));  // one blank less: another build
    // Another build rewrites the default folder keys and the program date, but keeps keys it does
    // not own.
    EXPECT_EQ(Ini("Selvik.KomDir"), W("Daten") + "/");
    EXPECT_EQ(Ini("ComPort"), "2");
    EXPECT_EQ(os::ReadProfileString(Path("Korvane.ini"), "Vorgaben", "QLT_Unenn", ""), "400");
    EXPECT_EQ(os::ReadProfileString(Path("Korvane.ini"), "SpezialInfo", "ProgramDate", ""),
              "Jun 4 2011");
}

// The Korvane.ini key in the file points the next start at other.ini. Every entry is then read
// from there, so the data file path is empty because other.ini has no key for it.
TEST_F(ProgramMainTest, AnotherSettingsFileTakesAllLaterReads) {
    Write("Korvane.dat", "");
    Run(Start());
    Write("other.ini", "[System]\r\nKorvane.Hlp=/help/deutsch.hlp\r\nSelvik.ParDir=/par/\r\n");
    os::WriteProfileString(Path("Korvane.ini"), "System", "Korvane.ini", Path("other.ini"));
    Run(Start());
    EXPECT_EQ(Settings().Profile.IniPath.Get(), Path("other.ini"));
    EXPECT_EQ(Settings().Profile.HelpPath.Value(), "/help/deutsch.hlp");
    EXPECT_EQ(Settings().Profile.ParDir.Value(), "/par/");
    EXPECT_EQ(Settings().Profile.DataFilePath.Value(), "");

    // A value longer than the field is cut to 259 characters.
    os::WriteProfileString(Path("other.ini"), "System", "Selvik.ParDir", std::string(300, 'p'));
    Run(Start());
    EXPECT_EQ(Settings().Profile.ParDir.Value(), std::string(259, 'p'));
}

}  // namespace

namespace {

using StoreFolderTest = KorvaneTest;

TEST_F(StoreFolderTest, KeepsDriveAndFolderInTheFieldAndTheSettingsFile) {
    struct Case {
        const char* path;
        const char* folder;
    } cases[] = {
        {"D:\\Daten\\Lift.kom", "D:\\Daten\\"},
        {"/home/tech/kom/Lift.kom", "/home/tech/kom/"},
        {"Lift.kom", ""},
    };
    for (const Case& c : cases) {
        korvane::StoreFolder(nullptr, Settings(), Settings().Profile.KomDir, c.path);
        EXPECT_EQ(Settings().Profile.KomDir.Value(), c.folder) << c.path;
        EXPECT_EQ(Ini("Selvik.KomDir"), c.folder) << c.path;
    }
}

}  // namespace
