// The start dialog over a program folder: the model and port lists, the stored choices, OK and
// its checks, the programs it starts (each value one argument) and the picture.
#include <unistd.h>

#include "WindowFixture.h"
#include "korvane/windows/TStartMeldungDialog.h"
#include "platform/ui/ListControls.h"

namespace {

using korvane::TStartMeldungDialog;

// The data file the dialog reads from the current folder. It lists three models, the last of them
// -1. The focus table names 2075 and 2082. The QLT2075 section's Bloecke holds the block count and
// buffer capacity, 32 and 8192, which the OK test expects after choosing 2075.
constexpr const char* kData =
    "[Umrichter]\r\nAnzahl=3\r\nQLT0=2075\r\nQLT1=2082\r\nQLT2=-1\r\n"
    "[FocusTable]\r\n2075=Lift\r\n2082=Lift CAN with a long focus text\r\n"
    "[QLT2075]\r\nBloecke=32;8192\r\n";

class StartDialogTest : public WindowTest {
  protected:
    // The dialog resolves these file names in the current folder, so the temporary folder is made
    // current. The old folder is kept and put back in TearDown. lift.cnf has a page, lift.htm,
    // beside it; other.cfg has parameters but no page; bad.cfg has no [Parameter] section.
    void SetUp() override {
        WindowTest::SetUp();
        Write("Korvane.dat", kData);
        Write("lift.cnf", "description");
        Write("lift.htm", "<html></html>");
        Write("other.cfg", "[Parameter]\r\nF0=Demo;0x0000;[];0;100;1.000000;0x00000000;g\r\n");
        Write("bad.cfg", "[Info]\r\n");
        oldFolder_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        // The dialog is destroyed first, while the folder it was opened in is still current.
        dialog.reset();
        std::filesystem::current_path(oldFolder_);
        WindowTest::TearDown();
    }
    void Open(int osClass = 0) {
        // Each call replaces the previous dialog, so a test can store new choices and open again.
        // osClass goes to the constructor: with class 4 the 2085 case gets one port where class 0
        // gives three.
        dialog = std::make_unique<TStartMeldungDialog>(
            nullptr, *language, Settings(), korvane::FileOperations::Default(*app), osClass);
        dialog->Create();
    }
    void Stored(const std::string& key, const std::string& value) {
        // The dialog reads its stored choices from this section when it is opened, so values must
        // be stored before Open.
        os::WriteProfileString(Settings().Profile.IniPath, "System", key, value);
    }
    ui::TComboBox& Combo(int id) { return *dialog->ItemAs<ui::TComboBox>(id); }

    std::unique_ptr<TStartMeldungDialog> dialog;
    std::filesystem::path oldFolder_;
};

// Each row gives the stored model and port, the system class, the family chosen before opening,
// the model text shown, the family after opening, the port count and the chosen port. For example,
// 2085 with port 5 on class 0 gets three ports, and the choice falls back to index 0.
TEST_F(StartDialogTest, TheStoredModelChoosesTheSeriesAndItsPorts) {
    const struct {
        const char* model;
        const char* port;
        int osClass;
        int familyBefore;
        const char* shown;
        int family;
        std::size_t ports;
        int portIndex;
    } cases[] = {
        {"2085", "2", 0, 1, "QLT 2085", 0, 3, 2},
        {"2085", "5", 0, 1, "QLT 2085", 0, 3, 0},  // no port 5 on a 208x drive
        {"2085", "1", 4, 1, "QLT 2085", 0, 1, 0},  // that system offers no 208x port
        {"2075", "5", 0, 0, "QLT 2075/Lift", 1, 7, 5},
        {"2089", "1", 0, 1, "QLT 2089", 1, 7, 1},  // not a known series: the series stays
        {"-1", "-1", 0, 1, "(none)", 1, 7, 0},
    };
    for (const auto& c : cases) {
        Stored("Umrichter", c.model);
        Stored("ComPort", c.port);
        // This is the family the dialog starts from. The 2089 case shows it is kept when the
        // stored model names no known series.
        Settings().Session.SelectFamilyOf(c.familyBefore == 1 ? 2075 : 2082);
        Open(c.osClass);
        EXPECT_EQ(Combo(TStartMeldungDialog::kModel).Text(), c.shown) << c.model;
        EXPECT_EQ(Settings().Session.DriveFamily, c.family) << c.model;
        EXPECT_EQ(Combo(TStartMeldungDialog::kPort).Items().size(), c.ports) << c.model;
        EXPECT_EQ(Combo(TStartMeldungDialog::kPort).ItemIndex(), c.portIndex) << c.model;
        // Opening only shows the stored port: the session's port stays -1 in every case until OK
        // takes it.
        EXPECT_EQ(Settings().Session.ComPortNumber, -1);
    }
}

TEST_F(StartDialogTest, TheModelListComesFromTheDataFile) {
    Open();
    auto& model = Combo(TStartMeldungDialog::kModel);
    model.UserDropDown();
    // The entry -1 gives no item. The second text is cut to 28 characters, "QLT 2082/Lift CAN with
    // a lon".
    EXPECT_EQ(model.Items(), (ui::TStrings{"QLT 2075/Lift", "QLT 2082/Lift CAN with a lon"}));
    // Choosing 2082 sets family 0 and rebuilds the port list with Offline first.
    model.UserSelect(1);
    EXPECT_EQ(dialog->ModelNumber(), 2082);
    EXPECT_EQ(Settings().Session.DriveFamily, 0);
    EXPECT_EQ(Combo(TStartMeldungDialog::kPort).Items(),
              (ui::TStrings{"Offline", "COM 1", "COM 2"}));
}

TEST_F(StartDialogTest, OkStoresTheChoicesOnlyWhenModelPortAndDescriptionAreGiven) {
    Stored("Umrichter", "2075");
    Stored("ComPort", "0");
    Stored("Cnf-Datei", Path("lift.cnf"));
    Open();
    EXPECT_EQ(dialog->ItemText(TStartMeldungDialog::kDescription), Path("lift.cnf"));
    // With port 0 stored, OK makes the session offline (flag 1). The Bloecke values of model 2075
    // fill the buffer, and lift.htm beside lift.cnf becomes the page path.
    dialog->Command(TStartMeldungDialog::kOk);
    EXPECT_EQ(dialog->Result(), 1);
    EXPECT_EQ(Settings().Session.OfflineFlag, 1);
    EXPECT_EQ(Settings().Session.ComPortNumber, 0);
    EXPECT_EQ(Settings().Session.ModelNumber, 2075);
    EXPECT_EQ(Settings().Buffer.BlockCount, 32);
    EXPECT_EQ(Settings().Buffer.BufferCapacity, 8192);
    EXPECT_EQ(Settings().Profile.CnfHtmlPath.Value(), Path("lift.htm"));
    EXPECT_EQ(Ini("CNF-Datei"), Path("lift.cnf"));
    EXPECT_EQ(Ini("CNF-HTM-Datei"), Path("lift.htm"));
    // The description's folder is stored with a trailing slash.
    EXPECT_EQ(Ini("Selvik.CnfDir"), dir_.string() + "/");
    EXPECT_TRUE(services.MessageTexts().empty());

    // A description without a page beside it: no page.
    Stored("Cnf-Datei", Path("other.cfg"));
    Open();
    // Command id 1 is sent here; the checks below are those of a committed OK on a description
    // with no page.
    dialog->Command(1);
    EXPECT_EQ(Settings().Profile.CnfHtmlPath.Value(), "");
    EXPECT_EQ(Ini("CNF-HTM-Datei"), "");

    // Without a model nothing happens; without a usable description message 1900.
    Stored("Umrichter", "-1");
    Open();
    dialog->Command(TStartMeldungDialog::kOk);
    EXPECT_EQ(dialog->Result(), 0);
    EXPECT_TRUE(services.MessageTexts().empty());
    Stored("Umrichter", "2075");
    Stored("Cnf-Datei", Path("missing.cnf"));
    // A description that does not exist is shown as "(none)". OK then refuses with warning 1900
    // and leaves the result 0.
    Open();
    EXPECT_EQ(dialog->ItemText(TStartMeldungDialog::kDescription), "(none)");
    dialog->Command(TStartMeldungDialog::kOk);
    EXPECT_EQ(dialog->Result(), 0);
    ASSERT_EQ(services.MessageTexts().size(), 1u);
    EXPECT_EQ(services.Shown().back().caption, "Warning - message no. 1900");
}

TEST_F(StartDialogTest, AChosenDescriptionIsCheckedFirst) {
    Stored("Umrichter", "2075");
    Open();
    // The chosen file is checked before it is taken. bad.cfg has no parameters, so warning 1901
    // shows and the profile path stays empty. lift.cnf is then taken and shown.
    services.AnswerFileDialog(Path("bad.cfg"));  // a configuration without parameters
    dialog->Command(TStartMeldungDialog::kChooseDescription);
    EXPECT_EQ(services.Shown().back().caption, "Warning - message no. 1901");
    EXPECT_EQ(Settings().Profile.CnfPath.Value(), "");
    services.AnswerFileDialog(Path("lift.cnf"));
    dialog->Command(TStartMeldungDialog::kChooseDescription);
    EXPECT_EQ(Settings().Profile.CnfPath.Value(), Path("lift.cnf"));
    EXPECT_EQ(dialog->ItemText(TStartMeldungDialog::kDescription), Path("lift.cnf"));
}

TEST_F(StartDialogTest, ProgramsStartWithEveryValueAsOneArgument) {
    // The stored language holds a quote and a semicolon. It must reach the updater unchanged as
    // one argument, with ".txt" appended.
    Stored("Sprache", "Deutsch\"; rm -rf x");
    Stored("Tessivo2Dir", "Companion dir");
    Open();
    // When the start fails, an error box names the program and the dialog stays open with result
    // 0. When it succeeds, only the program is recorded and the result is 2.
    services.SetStartProgramResult(false);
    dialog->Command(TStartMeldungDialog::kUpdater);
    EXPECT_EQ(services.Shown().back().kind, rt::ShownInteraction::Kind::MessageBox);
    EXPECT_EQ(services.Shown().back().text, "Unable to start Trilvane.exe");
    EXPECT_EQ(services.Shown().back().caption, "Error");
    EXPECT_EQ(dialog->Result(), 0);

    services.SetStartProgramResult(true);
    services.Clear();
    dialog->Command(TStartMeldungDialog::kUpdater);
    ASSERT_EQ(services.Shown().size(), 1u);  // the program only: no box
    EXPECT_EQ(services.Shown()[0].program, "Trilvane.exe");
    EXPECT_EQ(services.Shown()[0].args,
              (std::vector<std::string>{"/l", "Deutsch\"; rm -rf x.txt", dir_.string()}));
    EXPECT_EQ(dialog->Result(), 2);

    Open();
    services.Clear();
    dialog->Command(TStartMeldungDialog::kCompanion);
    ASSERT_EQ(services.Shown().size(), 1u);
    // The companion is started from the stored folder name under the current folder, with that
    // folder as its working folder and no arguments.
    EXPECT_EQ(services.Shown()[0].program, dir_.string() + "/Companion dir/Tessivo2.exe");
    EXPECT_TRUE(services.Shown()[0].args.empty());
    EXPECT_EQ(services.Shown()[0].workingDir, dir_.string() + "/Companion dir");
}

TEST_F(StartDialogTest, ShowsThePictureVersionsAndUpdateDateFromLongPaths) {
    // The picture lies in a folder whose name makes the stored path longer than 80 characters.
    const std::string deep = "a-folder-name-that-makes-the-path-longer-than-eighty-characters";
    std::filesystem::create_directories(dir_ / deep);
    std::string bmp = "BM";
    for (std::uint32_t v : {58u, 0u, 54u, 40u, 1u, 1u})
        bmp += std::string(reinterpret_cast<const char*>(&v), 4);
    // These bytes form the picture file the dialog loads. Its width of 1 is checked below.
    bmp += std::string("\x01\x00\x18\x00", 4) + std::string(24, '\0') +
           std::string("\x00\x00\xFF\x00", 4);
    Write(deep + "/Korvane.bmp", bmp);
    Stored("Korvane.bmp", Path(deep + "/Korvane.bmp"));
    // LastUpdateDate is shown as written in the file.
    Write("Update.ini", "[ValdrexUpdate]\r\nLastUpdateDate=03.11.2026\r\n");
    Open();
    EXPECT_EQ(dialog->Picture().Picture().Width(), 1);
    EXPECT_TRUE(dialog->Picture().Visible());
    EXPECT_EQ(dialog->Picture().Left(), TStartMeldungDialog::kPictureX);
    EXPECT_EQ(dialog->ItemText(TStartMeldungDialog::kUpdateDate), "03.11.2026");
    EXPECT_NE(dialog->ItemText(TStartMeldungDialog::kVersion).find("1.0.0"), std::string::npos);
}

}  // namespace
