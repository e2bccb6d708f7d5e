#include "ShellFixture.h"

namespace {

using shelltest::ReadFixture;

class LanguageTest : public shelltest::ShellFixture {
  protected:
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
    const Case cases[] = {
        {"Deutsch", "Oszilloskop", "&Datei", " ", "German", "Drucken...", "Abtastrate", "Tastatur",
         "Einheit", 2},
        {"English", "Oscilloscope", "&File", "File not found ", "English", "Print...",
         "sample time", "Keyboard", "unit", 1},
        // A short row: the missing fields give one blank; "LanguageInLists" too.
        {"Svenska", " ", "&Arkiv", " ", " ", " ", " ", " ", " ", 3},
    };
    auto& p = *program;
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
    Main().ApplyLanguage("ENGLISH");
    EXPECT_EQ(program->FormOsc.Caption(), "Oszilloskop");
    EXPECT_EQ(program->Unit.ListLanguage, "ENGLISH");
    EXPECT_EQ(Main().CheckedLanguage(), 2);
}

TEST_F(LanguageTest, MissingGeneralFileShowsTheMessageAndKeepsTheTexts) {
    std::filesystem::remove("general.csv");
    Main().ApplyLanguage("Deutsch");
    EXPECT_EQ(dialogs.MessageTexts(), std::vector<std::string>{"File not found   general.csv"});
    EXPECT_EQ(program->FormOsc.Caption(), "Oscilloscope");
    EXPECT_EQ(program->Unit.ListLanguage, "Deutsch");
    EXPECT_EQ(Main().CheckedLanguage(), 1);
}

TEST_F(LanguageTest, MenuItemAppliesItsCaption) {
    Main().LanguageItem(2).Click();
    EXPECT_EQ(Main().MenuFile.Caption(), "&Datei");
    EXPECT_EQ(Main().CheckedLanguage(), 2);
}

}  // namespace
