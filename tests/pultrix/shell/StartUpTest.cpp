#include <functional>

#include "ShellFixture.h"
#include "pultrix/description/DescriptionFiles.h"
#include "pultrix/shell/Pictures.h"
#include "tests/support/OddFiles.h"

namespace {

using shelltest::ReadFixture;
using shelltest::Replace;

class StartUpTest : public shelltest::ShellFixture {};

TEST_F(StartUpTest, RunsToTheSetupWindowWithTheCompanyData) {
    WriteFile("general.csv", ReadFixture("general.csv"));
    auto& p = Start();
    EXPECT_TRUE(Main().StartedUp());
    EXPECT_FALSE(loop.QuitRequested());
    EXPECT_FALSE(Main().TimerInit.Enabled());
    EXPECT_EQ(Main().Caption(), "Pultrix Demo     Version 2.98  2010-11-03");
    EXPECT_EQ(Main().Company.CompanyName, "Demo Drives");
    EXPECT_EQ(Main().Company.BrandKey, "ZEMA");
    EXPECT_TRUE(p.AboutBox.ProgramIcon.Visible());
    EXPECT_EQ(p.AboutBox.ProgramIcon.Picture(), pultrix::ProgramIconPicture());
    EXPECT_FALSE(p.AboutBox.Visible());
    EXPECT_TRUE(p.AboutBox.OKButton.Visible());
    EXPECT_EQ(p.FormSet.WindowState(), ui::TWindowState::Normal);
    EXPECT_EQ(p.FormSet.Left(), 1);
    EXPECT_EQ(p.FormSet.Top(), 1);
    // The standard height is the window's outer height: the advanced settings lie below it.
    EXPECT_EQ(p.FormSet.Height(), pultrix::TFormSet::kStandardHeight);
    EXPECT_LE(p.FormSet.AdCBReadDefault.Top() + p.FormSet.AdCBReadDefault.Height(),
              p.FormSet.ClientHeight());
    EXPECT_GE(p.FormSet.GroupBoxAdvanced.Top(), p.FormSet.ClientHeight());
    // The PEBB viewer waits, hidden, for its menu item.
    EXPECT_FALSE(p.FormPEB.Visible());
    EXPECT_TRUE(p.FormOsc.Visible());
    EXPECT_EQ(p.FormPar.BorderStyle(), ui::TFormBorderStyle::Sizeable);
    EXPECT_EQ(Main().WindowState(), ui::TWindowState::Maximized);
    // Three language items from the file, the rest hidden; no settings file: language 1.
    EXPECT_TRUE(Main().LanguageItem(3).Visible());
    EXPECT_EQ(Main().LanguageItem(2).Caption(), "Deutsch");
    EXPECT_FALSE(Main().LanguageItem(4).Visible());
    EXPECT_EQ(Main().CheckedLanguage(), 1);
    EXPECT_EQ(p.FormOsc.Caption(), "Oscilloscope");
    EXPECT_TRUE(dialogs.MessageTexts().empty());
    EXPECT_TRUE(reported.empty());
}

TEST_F(StartUpTest, MissingGeneralFileEndsTheProgram) {
    Start();
    EXPECT_EQ(dialogs.MessageTexts(),
              std::vector<std::string>{"File not found : general.csv. Program aborted!"});
    EXPECT_TRUE(loop.QuitRequested());
    EXPECT_FALSE(Main().StartedUp());
}

// A general.csv that is no description file to read (a FIFO, a device, a folder, a file larger
// than any) ends the program as a missing one does, with the reason, without waiting for it or
// reading it without end.
TEST_F(StartUpTest, AGeneralFileThatCannotBeReadEndsTheProgramWithTheReason) {
    const std::string said = test_support::EveryOddFileRefused(
        "the start-up", Path("general.csv"), [this](test_support::OddFile odd) {
            Start();
            const std::vector<std::string> expected = {
                "File not found : general.csv (" +
                test_support::OddFileReason(odd, pultrix::kDescriptionFiles) +
                "). Program aborted!"};
            std::string wrong;
            if (dialogs.MessageTexts() != expected)
                wrong += "it showed " + ::testing::PrintToString(dialogs.MessageTexts()) + "; ";
            if (!loop.QuitRequested() || Main().StartedUp())
                wrong += "the program went on; ";
            return wrong;
        });
    EXPECT_EQ(said, "");
}

TEST_F(StartUpTest, FileVersionCheck) {
    struct Case {
        const char* versionLine;
        bool passes;
    };
    const Case cases[] = {
        {"1;3,1", true},    {"1;3,0999", true}, {"1;3,0", false}, {"1;4,0", true},
        {"1;three", false}, {"1;", false},      {"9;3,1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.versionLine);
        WriteFile("general.csv", Replace(ReadFixture("general.csv"), "1;3,1", c.versionLine));
        loop.ClearQuitForTest();
        dialogs.Clear();
        Start();
        EXPECT_EQ(Main().StartedUp(), c.passes);
        EXPECT_EQ(loop.QuitRequested(), !c.passes);
        if (!c.passes) {
            EXPECT_EQ(dialogs.MessageTexts(),
                      std::vector<std::string>{"Incorrect general.csv file version"});
        }
        EXPECT_TRUE(reported.empty());
        program.reset();
    }
}

TEST_F(StartUpTest, LanguageMenuTakesTenRowsAndStopsAtAnEmptyLine) {
    std::string rows;
    for (int n = 1; n <= 12; ++n)
        rows += "L" + std::to_string(n) + ";x\r\n";
    std::string text = ReadFixture("general.csv");
    text = Replace(text, "Svenska;Oskill;&Arkiv\r\n", rows);
    WriteFile("general.csv", text);
    Start();
    for (int n = 1; n <= 10; ++n)
        EXPECT_TRUE(Main().LanguageItem(n).Visible()) << n;
    EXPECT_EQ(Main().LanguageItem(10).Caption(), "L8");

    program.reset();
    WriteFile("general.csv", Replace(ReadFixture("general.csv"), "Deutsch;", "\r\nDeutsch;"));
    Start();
    EXPECT_TRUE(Main().LanguageItem(1).Visible());
    EXPECT_FALSE(Main().LanguageItem(2).Visible());
}

TEST_F(StartUpTest, CompanySectionVariants) {
    // A second line that is not the logo keeps "Logo" and the third is still the name.
    WriteFile("general.csv", Replace(ReadFixture("general.csv"), "COMPANY LOGO;ZEMA", "LOGO;ZEMA"));
    Start();
    EXPECT_EQ(Main().Company.BrandKey, "Logo");
    EXPECT_EQ(Main().Company.ApplicationName, "Pultrix Demo");
    program.reset();

    // The application name that takes the third stored picture as the about box icon.
    WriteFile("general.csv", Replace(ReadFixture("general.csv"), "Pultrix Demo",
                                     pultrix::kPictureIconApplication));
    auto& p = Start();
    EXPECT_EQ(Main().Caption(),
              std::string(pultrix::kPictureIconApplication) + "     " + pultrix::kVersionText);
    EXPECT_EQ(p.AboutBox.ProgramIcon.Picture().Width(), 70);
    EXPECT_EQ(p.AboutBox.ProgramIcon.Picture().Height(), 25);
    program.reset();

    // Without [COMPANY] the initial texts stay and the icon stays hidden.
    WriteFile("general.csv", Replace(ReadFixture("general.csv"), "[COMPANY]", "[NONE]"));
    auto& q = Start();
    EXPECT_TRUE(Main().StartedUp());
    EXPECT_EQ(Main().Company.ApplicationName, "Initializing...");
    EXPECT_FALSE(q.AboutBox.ProgramIcon.Visible());
}

TEST_F(StartUpTest, WithoutLanguagesSectionTheMenuStaysEmptyAndTheCompanyIsRead) {
    WriteFile("general.csv", Replace(ReadFixture("general.csv"), "[LANGUAGES]\r\n", "[LANG]\r\n"));
    Start();
    EXPECT_TRUE(Main().StartedUp());
    EXPECT_FALSE(Main().LanguageItem(1).Visible());
    EXPECT_EQ(Main().Company.ApplicationName, "Pultrix Demo");
}

TEST_F(StartUpTest, StoredPicturesAreDecoded) {
    WriteFile("general.csv", ReadFixture("general.csv"));
    Start();
    EXPECT_EQ(Main().Image1.Picture().Width(), 200);
    EXPECT_EQ(Main().Image2.Picture().Height(), 60);
    EXPECT_EQ(Main().Image3.Picture().Width(), 70);
}

TEST_F(StartUpTest, ResizeDocksTheLogAndMenuPullsWindowsBack) {
    WriteFile("general.csv", ReadFixture("general.csv"));
    auto& p = Start();
    Main().SetWindowState(ui::TWindowState::Normal);
    Main().SetBounds(0, 0, 900, 700);
    // "Clear" stands where the log's full width (33 pixels less than the client area) would
    // end 31 pixels after it; the log ends 8 pixels before it.
    const ui::TControl& log = Main().Main_LB_Status;
    const ui::TControl& clear = Main().Main_BT_Clear;
    EXPECT_EQ(clear.Left(), Main().ClientWidth() - 33 - clear.Width() - 31);
    EXPECT_EQ(log.Left() + log.Width(), clear.Left() - 8);
    EXPECT_EQ(log.Top() + log.Height(), Main().ClientHeight());
    EXPECT_EQ(clear.Top(), log.Top() + 8);
    // Tiling and cascading use the area above the log.
    EXPECT_EQ(Main().MdiClientHeight(), Main().Main_LB_Status.Top());
    // The frame fields, once shown, take a strip at the top from the work windows.
    p.FormPar.PAR_BT_Com.Click();
    EXPECT_TRUE(Main().Main_ED_Transmit.Visible());
    EXPECT_LE(Main().Main_ED_Transmit.Top() + Main().Main_ED_Transmit.Height(),
              Main().MdiClientTopStrip());
    EXPECT_EQ(Main().MdiClientHeight(), Main().Main_LB_Status.Top() - Main().MdiClientTopStrip());
    p.FormPar.PAR_BT_Com.Click();
    EXPECT_EQ(Main().MdiClientTopStrip(), 0);
    p.FormPar.SetWindowState(ui::TWindowState::Normal);
    p.FormData.SetWindowState(ui::TWindowState::Normal);
    for (void (ui::TForm::*arrange)() : {&ui::TForm::Tile, &ui::TForm::Cascade}) {
        (Main().*arrange)();
        for (ui::TForm* child :
             std::initializer_list<ui::TForm*>{&p.FormSet, &p.FormPar, &p.FormData})
            EXPECT_LE(child->Top() + child->Height(), Main().Main_LB_Status.Top()) << child->Name();
    }

    p.FormPar.SetBounds(5000, -20, p.FormPar.Width(), p.FormPar.Height());
    Main().MenuPar.Click();
    EXPECT_EQ(p.FormPar.Left(), 1);
    EXPECT_EQ(p.FormPar.Top(), 1);
    EXPECT_EQ(p.FormPar.WindowState(), ui::TWindowState::Normal);

    Main().MenuCtrlPanel.Click();
    EXPECT_EQ(p.FormPanel.Width(), 676);
    EXPECT_EQ(p.FormPanel.Height(), 805);

    // The height follows the module count the drive reported.
    p.Records.pebb.moduleCount = "9";
    Main().PEBBanalyzer1.Click();
    EXPECT_EQ(p.FormPEB.Height(), 902);
    EXPECT_TRUE(p.FormPEB.Visible());
    EXPECT_EQ(p.FormPEB.WindowState(), ui::TWindowState::Normal);
    EXPECT_EQ(p.FormPEB.Left(), 1);
    EXPECT_EQ(p.FormPEB.Top(), 100);
    p.Records.pebb.moduleCount = "8";
    Main().PEBBanalyzer1.Click();
    EXPECT_EQ(p.FormPEB.Height(), 470);
}

TEST_F(StartUpTest, RegistryValuesSetTheTestPanelDefaults) {
    std::filesystem::create_directories("registry");
    WriteFile("general.csv", ReadFixture("general.csv"));
    {
        os::TRegistry registry(os::HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(registry.OpenKey(pultrix::kRegistryKey, true));
        registry.WriteInteger("BaudRate", 4);
        registry.WriteInteger("UnitId", 17);
        registry.WriteString("Parity", "odd");  // the wrong kind: the default stays
    }
    Start();
    EXPECT_EQ(Main().FormTest.TestBaudRate.Text(), "38400");
    EXPECT_EQ(Main().FormTest.TestUnitId.Value(), 17);
    EXPECT_EQ(Main().FormTest.TestParity.Text(), "N,8,2");
    // The start-up port scan walks the port name list and leaves it on its last name.
    EXPECT_EQ(Main().FormTest.TestPort.Text(), "Com99");
}

// A registry value that names no entry of its list, or an address beyond the field, is no choice:
// the field shows its default, as for a value that is missing, never no entry or another address.
TEST_F(StartUpTest, RegistryValuesOutsideTheTestPanelsListsKeepTheDefaults) {
    std::filesystem::create_directories("registry");
    struct Case {
        std::int32_t port, baudRate, parity, unit;
        const char* portShown;
        const char* baudRateShown;
        const char* parityShown;
        int unitShown;
    };
    const Case cases[] = {
        {99, 5, 3, 255, "Com100", "57600", "O,8,1", 255},
        {0, 0, 0, 0, "Com1", "2400", "N,8,1", 0},
        {100, 6, 4, 256, "Com1", "9600", "N,8,2", 1},
        {-1, -1, -1, -1, "Com1", "9600", "N,8,2", 1},
        {2147483647, -2147483647 - 1, 2147483647, -2147483647 - 1, "Com1", "9600", "N,8,2", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        {
            os::TRegistry registry(os::HKEY_LOCAL_MACHINE);
            ASSERT_TRUE(registry.OpenKey(pultrix::kRegistryKey, true));
            registry.WriteValues({{"ComPort", os::RegistryDataType::Integer, c.port, {}},
                                  {"BaudRate", os::RegistryDataType::Integer, c.baudRate, {}},
                                  {"Parity", os::RegistryDataType::Integer, c.parity, {}},
                                  {"UnitId", os::RegistryDataType::Integer, c.unit, {}}});
        }
        // The window as its constructor leaves it, before the start-up scans the ports.
        program = std::make_unique<pultrix::PultrixProgram>(loop);
        EXPECT_EQ(Main().FormTest.TestPort.Text(), c.portShown);
        EXPECT_EQ(Main().FormTest.TestBaudRate.Text(), c.baudRateShown);
        EXPECT_EQ(Main().FormTest.TestParity.Text(), c.parityShown);
        EXPECT_EQ(Main().FormTest.TestUnitId.Value(), c.unitShown);
        program.reset();
    }
}

TEST_F(StartUpTest, ClosingSavesTheSettingsAndExitDoesNot) {
    WriteFile("general.csv", ReadFixture("general.csv"));
    Start();
    Main().MenuExit.Click();
    EXPECT_TRUE(loop.QuitRequested());
    EXPECT_FALSE(Exists("settings.set"));

    Main().Close();
    EXPECT_TRUE(Exists("settings.set"));
    EXPECT_EQ(Main().SettingsSaveMode, pultrix::kSaveAsk);
    EXPECT_TRUE(dialogs.Shown().empty());
}

}  // namespace

namespace {

// Until their work is built, the buttons of the parameter and oscilloscope windows and the
// File items that lead to them say so in the communication log instead of doing nothing.
TEST_F(StartUpTest, UnbuiltControlsSayTheyAreNotAvailable) {
    WriteFile("general.csv", ReadFixture("general.csv"));
    auto& p = Start();
    struct Case {
        std::function<void()> click;
        const char* line;
    };
    const Case cases[] = {
        {[&] { p.FormOsc.BTPauseRec.Click(); }, "\"Pause\" is not available in this version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::size_t before = Main().Sequencer.Log().Lines().size();
        c.click();
        ASSERT_EQ(Main().Sequencer.Log().Lines().size(), before + 1);
        // The log numbers and stamps its lines; the text follows.
        const std::string shown = Main().Main_LB_Status.Items().back();
        EXPECT_TRUE(shown.ends_with(std::string("     ") + c.line)) << shown;
    }
    EXPECT_TRUE(reported.empty());
}

}  // namespace
