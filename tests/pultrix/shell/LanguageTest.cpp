/*
 * Checks that choosing a language replaces the texts keyed in general.csv across the program's
 * windows, the unit's list language and the ticked menu item, and what happens with a name in
 * another case or with the file gone. Each test starts from a program launched after general.csv
 * was copied into the working folder, so every switch reads that file. The last test also loads a
 * connected unit's description file and checks that a switch renames its shown rows while a value
 * set in the store stays.
 */
#include "ChannelSetupFixture.h"
#include "ShellFixture.h"
#include "pultrix/parameters/LoadDataFile.h"

namespace {

using shelltest::ReadFixture;

class LanguageTest : public shelltest::ShellFixture {
  protected:
    // general.csv is written before Start() so the program starts with its texts; a test that
    // removes it does so after the start.
    void SetUp() override {
        ShellFixture::SetUp();
        WriteFile("general.csv", ReadFixture("general.csv"));
        Start();
    }
};

TEST_F(LanguageTest, SwitchReplacesTheKeyedTexts) {
    struct Case {
        const char* language;
        const char* oscTitle;  // the right-hand of the two "FormOsc" columns
        const char* fileMenu;
        const char* message0;
        const char* listLanguage;
        const char* print;
        const char* sampleLabel;  // the right-hand of the two sample-time keys
        const char* keyboard;
        const char* unitHeading;
        int checked;
    };
    // checked is the position of the menu item left ticked: 1 for English, 2 for Deutsch, 3 for
    // Svenska, as the rows expect.
    const Case cases[] = {
        {"Deutsch", "Oszilloskop", "&Datei", " ", "German", "Drucken...", "Abtastrate", "Tastatur",
         "Einheit", 2},
        {"English", "Oscilloscope", "&File", "File not found ", "English", "Print...",
         "sample time", "Keyboard", "unit", 1},
        // A short row: the missing fields give one blank; "LanguageInLists" too.
        {"Svenska", " ", "&Arkiv", " ", " ", " ", " ", " ", " ", 3},
    };
    auto& p = *program;
    // The cases run in order on one program, so each row also checks that the previous language's
    // texts were fully replaced.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Main().ApplyLanguage(c.language);
        EXPECT_EQ(p.FormOsc.Caption(), c.oscTitle);
        EXPECT_EQ(Main().MenuOsc.Caption(), c.oscTitle);
        EXPECT_EQ(Main().MenuFile.Caption(), c.fileMenu);
        EXPECT_EQ(Main().Messages.Text(0), c.message0);
        EXPECT_EQ(p.Unit.ListLanguage, c.listLanguage);
        EXPECT_EQ(p.FormPar.PAR_BT_Print.Caption(), c.print);
        EXPECT_EQ(p.FormOsc.BTPrint.Caption(), c.print);
        EXPECT_EQ(p.FormOsc.BTPrintValue.Caption(), c.print);
        EXPECT_EQ(p.FormOsc.LabelSampletime.Caption(), c.sampleLabel);
        // Item 1 of both source radio groups on each of the four unit panels follows the language.
        for (int unit = 1; unit <= 4; ++unit) {
            EXPECT_EQ(p.FormPanel.Unit(unit).RGRefsource.Item(1), c.keyboard);
            EXPECT_EQ(p.FormPanel.Unit(unit).RGStStpsource.Item(1), c.keyboard);
        }
        EXPECT_EQ(p.FormPar.PAR_SG4.Cells[2][0], c.unitHeading);
        EXPECT_EQ(p.FormPEB.Module(15).grid.Cells[pultrix::TFormPEB::kUnitColumn][0],
                  c.unitHeading);
        EXPECT_EQ(Main().CheckedLanguage(), c.checked);
        // Texts whose keys the key row does not name keep their own.
        EXPECT_EQ(p.FormSet.Caption(), "Setup");
        EXPECT_EQ(Main().Messages.Text(2), "No connection!");
    }
}

TEST_F(LanguageTest, NameInAnotherCaseChangesNothing) {
    Main().ApplyLanguage("Deutsch");
    // The capitalised name matches no language column, so the German texts stay and item 2 stays
    // ticked, yet ListLanguage takes the name as given.
    Main().ApplyLanguage("ENGLISH");
    EXPECT_EQ(program->FormOsc.Caption(), "Oszilloskop");
    EXPECT_EQ(program->Unit.ListLanguage, "ENGLISH");
    EXPECT_EQ(Main().CheckedLanguage(), 2);
}

TEST_F(LanguageTest, MissingGeneralFileShowsTheMessageAndKeepsTheTexts) {
    // With the file gone the switch shows one message and keeps the English texts and tick, yet
    // ListLanguage already holds the new name.
    std::filesystem::remove("general.csv");
    Main().ApplyLanguage("Deutsch");
    EXPECT_EQ(dialogs.MessageTexts(), std::vector<std::string>{"File not found   general.csv"});
    EXPECT_EQ(program->FormOsc.Caption(), "Oscilloscope");
    EXPECT_EQ(program->Unit.ListLanguage, "Deutsch");
    EXPECT_EQ(Main().CheckedLanguage(), 1);
}

TEST_F(LanguageTest, MenuItemAppliesItsCaption) {
    // Item 2 is Deutsch, as the German file menu caption and the tick show.
    Main().LanguageItem(2).Click();
    EXPECT_EQ(Main().MenuFile.Caption(), "&Datei");
    EXPECT_EQ(Main().CheckedLanguage(), 2);
}

}  // namespace

namespace {

// The switch reloads the connected unit's descriptions and refreshes its shown table: names
// follow the language, values stay.
TEST_F(LanguageTest, SwitchRefreshesTheShownParameterTable) {
    WriteFile("QTRV4.10.csv", shelltest::ReadConnectFixture("QTRV4.10.csv"));
    auto& p = *program;
    p.FormMain.Sequencer.SetDeviceFile(1, Path("QTRV4.10.csv"));
    ASSERT_TRUE(pultrix::LoadDataFile(pultrix::ParameterSource::Connected, p.Host, p.Parameters,
                                      p.Records.trips));
    p.BuildParameterTable(pultrix::ParameterSource::Connected, true);
    const ui::TStringGrid& grid = p.FormPar.PAR_SG2;
    int row = 1;
    // The search starts at row 1, below the heading row, and looks for " 1.01" with its leading
    // blank; the assertion after the loop stops the test if no row has it.
    while (row < grid.RowCount() && grid.Cell(0, row) != " 1.01")
        ++row;
    ASSERT_LT(row, grid.RowCount());
    EXPECT_EQ(grid.Cell(1, row), "Motor rated current");
    // The value is changed in the connected store, column 8, not in the grid, so seeing "123"
    // after the switch shows the refreshed grid takes its values from the store while its names
    // come from the German descriptions.
    p.Parameters.connected.table.SetCell(8, row, "123");

    Main().ApplyLanguage("Deutsch");
    EXPECT_EQ(grid.Cell(1, row), "Motornennstrom");
    EXPECT_EQ(grid.Cell(8, row), "123");
}

}  // namespace
