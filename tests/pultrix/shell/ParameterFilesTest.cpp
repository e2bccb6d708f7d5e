// The parameter window's file work through its buttons and the main menu: the new-file wizard,
// saving and opening a parameter file with the customer data, and the source buttons.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ShellFixture.h"

namespace {

using shelltest::ReadFixture;

class ParameterFilesTest : public shelltest::ShellFixture {
  protected:
    // Starts with the device file of the fixtures, `extraLines` (each ended by CR LF) added to
    // the end of its parameter sets.
    pultrix::PultrixProgram& StartWithDescription(const std::string& extraLines = "") {
        WriteFile("general.csv", ReadFixture("general.csv"));
        std::ifstream in(SUITE_FIXTURES "/records/QTRV4.10.csv", std::ios::binary);
        std::ostringstream description;
        description << in.rdbuf();
        WriteFile("QTRV4.10.csv", shelltest::Replace(description.str(), "[PARAMETER SETS]END",
                                                     extraLines + "[PARAMETER SETS]END"));
        return Start();
    }
    // Types `text` into the file table's cell (column, row) as the user does, and Enter.
    void TypeIntoFileCell(pultrix::PultrixProgram& p, int column, int row,
                          const std::string& text) {
        pultrix::TFormPar& par = p.FormPar;
        const gfx::TRect cell = par.PAR_SG4.CellRect(column, row);
        par.PAR_SG4.UserMouseDown(ui::TMouseButton::Left, cell.Left + 1, cell.Top + 1);
        ASSERT_TRUE(par.PAR_ED1.Visible());
        par.PAR_ED1.UserSetText(text);
        par.PAR_ED1.UserKeyDown(ui::keys::Return);
    }
    // Clicks a row of the wizard's size list as the user does.
    void ClickSize(pultrix::PultrixProgram& p, int row) {
        const gfx::TRect cell = p.FormPar.SGNew.CellRect(0, row);
        p.FormPar.SGNew.UserMouseDown(ui::TMouseButton::Left, cell.Left + 2, cell.Top + 2);
    }
    void NewFile(pultrix::PultrixProgram& p) {
        dialogs.AnswerFileDialog(Path("QTRV4.10.csv"));
        p.FormPar.PAR_BT_New.Click();
    }
    // "New", the first size, "OK": a new file from the device file.
    void CreateNewFile(pultrix::PultrixProgram& p) {
        NewFile(p);
        ClickSize(p, 1);
        p.FormPar.BTNew_OK.Click();
    }
};

TEST_F(ParameterFilesTest, WizardChangesTheFileSourceOnlyOnOk) {
    auto& p = StartWithDescription();
    pultrix::TFormPar& par = p.FormPar;
    NewFile(p);
    ASSERT_TRUE(par.Panel_Type.Visible());
    // The company's brand lists the sizes by their brand type text; a size without one is left
    // out, and the list keeps one empty row below its heading.
    EXPECT_EQ(par.SGNew.Cells[0][0].Str(), "Type Size");  // the type texts' own headings
    EXPECT_EQ(par.SGNew.Cells[1][0].Str(), "Inom (A)");
    EXPECT_EQ(par.SGNew.Cells[0][1].Str(), "ZM-0022");
    EXPECT_EQ(par.SGNew.RowCount(), 2);
    EXPECT_FALSE(par.BTNew_OK.Enabled());

    ClickSize(p, 1);
    EXPECT_TRUE(par.BTNew_OK.Enabled());
    par.BTNew_Cancel.Click();
    EXPECT_FALSE(par.Panel_Type.Visible());
    EXPECT_EQ(p.Parameters.fileIdentity.deviceType, "");
    EXPECT_FALSE(par.PAR_RB_File.Checked());

    NewFile(p);
    EXPECT_FALSE(par.BTNew_OK.Enabled());  // a new list waits for a new choice
    ClickSize(p, 1);
    par.BTNew_OK.Click();
    const pultrix::FileIdentity& identity = p.Parameters.fileIdentity;
    EXPECT_EQ(identity.deviceType, "ZM-0022");
    EXPECT_EQ(identity.softwareVersion, "V4.10");
    EXPECT_EQ(identity.dataFiles, std::vector<std::string>{Path("QTRV4.10.csv")});
    EXPECT_TRUE(par.PAR_RB_File.Enabled());
    EXPECT_TRUE(par.PAR_RB_File.Checked());
    EXPECT_TRUE(par.PAR_SG4.Visible());
    EXPECT_EQ(par.PAR_SG4.Cells[0][2].Str(), " 1.01");
    EXPECT_EQ(par.PAR_SG4.Cells[4][2].Str(), "2,5");
    EXPECT_EQ(par.PAR_ST_DF.Caption(), "ZM-0022");
    EXPECT_TRUE(Main().MenuSaveFile.Enabled());
    EXPECT_FALSE(Main().MenuExportFile.Enabled());  // no unit connected
}

// A size whose rating holds no number is refused by name and ends the list: the sizes before it
// are offered, with the file's decimal points read as the lookups of the file read them.
TEST_F(ParameterFilesTest, WizardRefusesARatingThatHoldsNoNumberByName) {
    auto& p = StartWithDescription();
    WriteFile("QTRV4.11.csv",
              "one\r\ntwo\r\n[SIZES]\r\n"
              "1;QTR-0022;5.6;2.2;ZM-0022\r\n"
              "2;QTR-0040;9,5A;n/a;ZM-0040\r\n"
              "3;QTR-0075;17;7,5kW;ZM-0075\r\n[SIZES]END\r\n");
    p.FormMain.Company.BrandKey = "VALDREX";
    dialogs.AnswerFileDialog(Path("QTRV4.11.csv"));
    p.FormPar.PAR_BT_New.Click();
    const pultrix::TFormPar& par = p.FormPar;
    ASSERT_TRUE(par.Panel_Type.Visible());
    EXPECT_EQ(par.SGNew.RowCount(), 2);
    EXPECT_EQ(par.SGNew.Cells[0][1].Str(), "QTR-0022");
    EXPECT_EQ(par.SGNew.Cells[1][1].Str(), "5,6");
    EXPECT_EQ(par.SGNew.Cells[2][1].Str(), "2,2");
    EXPECT_EQ(
        dialogs.MessageTexts(),
        std::vector<std::string>{"'n/a' is not a valid floating point value (size QTR-0040)"});
}

TEST_F(ParameterFilesTest, SaveAndOpenThroughTheMenuCarryTheCustomerData) {
    auto& p = StartWithDescription();
    CreateNewFile(p);
    p.Parameters.file.table.SetCell(4, 2, "3,0");
    p.Parameters.file.table.SetCell(8, 2, "30");
    p.FormData.EditCompanyName.SetText("Lift Ltd; Works 2");
    p.FormData.EditSerialNumber.SetText("SN-4711");

    dialogs.AnswerFileDialog(Path("drive.dat"));
    Main().MenuSaveFile.Click();
    const auto lines = FileLines("drive.dat");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "ZM-0022;;;;;;;;;");
    EXPECT_EQ(lines.back(), "4");  // a new file keeps the print-set count it had

    p.FormData.EditCompanyName.SetText("changed");
    p.Parameters.file.table.SetCell(4, 2, "9,9");
    comm::UnitIdentity unit = p.FormMain.Sequencer.Units()[1];
    unit.TypeText = "QTR-0022";
    p.FormMain.Sequencer.RecordUnit(1, unit);
    dialogs.AnswerFileDialog(Path("drive.dat"));
    Main().MenuOpenPar.Click();
    EXPECT_EQ(p.FormData.EditCompanyName.Text(), "Lift Ltd; Works 2");
    EXPECT_EQ(p.FormData.EditSerialNumber.Text(), "SN-4711");
    EXPECT_EQ(p.FormPar.PAR_SG4.Cells[4][2].Str(), "3,0");
    EXPECT_EQ(p.FormPar.PAR_ST_File.Caption(), Path("drive.dat"));
    EXPECT_TRUE(Main().MenuExportFile.Enabled());
    EXPECT_TRUE(reported.empty());
}

// A reference in per cent of the reference maximum: a file's maximum is the one its device file
// gives ("REF_ADDRESS_MAXVALUE;40002;5000"), as the connected unit's is, not the register
// address beside it.
TEST_F(ParameterFilesTest, AReferenceInPerCentOfAFileIsAShareOfItsReferenceMaximum) {
    auto& p = StartWithDescription(
        "40106;1.06;1;0;1;1;0;100;50;;;;1;;;;;;Ref%;;0;;;;1;N\r\n"
        "*English;Reference;%\r\n*German;Sollwert;%\r\n");
    CreateNewFile(p);
    dialogs.AnswerFileDialog(Path("drive.dat"));
    Main().MenuSaveFile.Click();
    dialogs.AnswerFileDialog(Path("drive.dat"));
    Main().MenuOpenPar.Click();
    EXPECT_EQ(p.Parameters.fileIdentity.referenceMaximum, "5000");

    const int row = p.Parameters.file.table.FindMenuRow("1.06");
    ASSERT_GT(row, 0);
    TypeIntoFileCell(p, 5, row, "12");
    EXPECT_EQ(p.Parameters.file.table.Cell(5, row), "12");
    EXPECT_EQ(p.Parameters.file.table.Cell(9, row), "600");  // 12 % of 5000
    EXPECT_TRUE(dialogs.MessageTexts().empty());
}

// A gain of 100 on the file's table: the new file's default and the values typed into sets B to
// D reach the saved file as exactly their steps.
TEST_F(ParameterFilesTest, DefaultAndTypedStepsOfAGainOf100ReachTheFileExactly) {
    auto& p = StartWithDescription(
        "40107;1.07;1;0;1;1;-327,68;327,67;0,53;;;;100;%;;;;;;N;2;;;;1;N\r\n"
        "*English;Speed correction;%\r\n*German;Drehzahlkorrektur;%\r\n");
    CreateNewFile(p);
    const int row = p.Parameters.file.table.FindMenuRow("1.07");
    ASSERT_GT(row, 0);
    TypeIntoFileCell(p, 5, row, "1,05");
    TypeIntoFileCell(p, 6, row, "-80,02");
    TypeIntoFileCell(p, 7, row, "0,537");
    dialogs.AnswerFileDialog(Path("drive.dat"));
    Main().MenuSaveFile.Click();
    const auto lines = FileLines("drive.dat");
    const auto line = std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return l.starts_with(" 1.07;"); });
    ASSERT_NE(line, lines.end());
    EXPECT_EQ(*line, " 1.07;Speed correction;0,53;1,05;-80,02;0,53;53;105;57534;53");
    EXPECT_TRUE(dialogs.MessageTexts().empty());
}

TEST_F(ParameterFilesTest, SourceButtonsShowTheirTable) {
    auto& p = StartWithDescription();
    CreateNewFile(p);
    pultrix::TFormPar& par = p.FormPar;
    par.PAR_RB_Conn.SetEnabled(true);
    par.PAR_RB_Conn.UserClick();
    EXPECT_TRUE(par.PAR_SG2.Visible());
    EXPECT_FALSE(par.PAR_SG4.Visible());
    par.PAR_RB_File.UserClick();
    EXPECT_FALSE(par.PAR_SG2.Visible());
    EXPECT_TRUE(par.PAR_SG4.Visible());
}

}  // namespace
