// The parameter window's "Internal Data" view at the Expert level: it shows the stores of both
// parameter sources and what the program knows of the units, and its "SendBlock" tick decides
// which list an export walks.

#include <fstream>
#include <sstream>

#include "ShellFixture.h"
#include "pultrix/shell/UserLevels.h"

namespace {

// Each test builds its program through StartWithFile, which leaves the parameter window at the
// Expert level with a file created from the records' description, so both tests read the same
// stores.
class InternalDataViewTest : public shelltest::ShellFixture {
  protected:
    // Pultrix at the Expert level with a new parameter file of the records' description.
    pultrix::PultrixProgram& StartWithFile() {
        WriteFile("general.csv", shelltest::ReadFixture("general.csv"));
        // The description is read in binary and written back unchanged into the working folder,
        // where Start() and the file dialog find it next to general.csv.
        std::ifstream in(SUITE_FIXTURES "/records/QTRV4.10.csv", std::ios::binary);
        std::ostringstream description;
        description << in.rdbuf();
        WriteFile("QTRV4.10.csv", description.str());
        auto& p = Start();
        pultrix::ApplyUserLevel(p, 2);
        // The dialog's answer is queued before the click, so the file dialog that PAR_BT_New opens
        // returns this path without waiting for a user.
        dialogs.AnswerFileDialog(Path("QTRV4.10.csv"));
        p.FormPar.PAR_BT_New.Click();
        const gfx::TRect size = p.FormPar.SGNew.CellRect(0, 1);
        // The press lands 2 pixels inside the top-left corner of cell (0, 1), the first row under
        // the heading, so it hits that cell and not its border.
        p.FormPar.SGNew.UserMouseDown(ui::TMouseButton::Left, size.Left + 2, size.Top + 2);
        p.FormPar.BTNew_OK.Click();
        return p;
    }
};

TEST_F(InternalDataViewTest, ShowsTheStoresAndReturnsToTheTable) {
    auto& p = StartWithFile();
    pultrix::TFormPar& par = p.FormPar;
    ASSERT_TRUE(par.PAR_BT_Adv.Visible());
    ASSERT_TRUE(par.PAR_SG4.Visible());
    // PAR_BT_Adv toggles: this click swaps the table PAR_SG4 for Panel1, and the second click
    // further down swaps them back.
    par.PAR_BT_Adv.UserClick();
    EXPECT_TRUE(par.Panel1.Visible());
    EXPECT_FALSE(par.PAR_SG4.Visible());

    const pultrix::InternalDataView& view = par.InternalView;
    EXPECT_EQ(view.LabelListBox1.Caption(), "ListBox1  Connected unit");
    EXPECT_EQ(view.LabelListBox3.Caption(), "ListBox3  Read/Write sequense C");
    EXPECT_EQ(view.LabelFieldsF.Caption(), "[address,menu,set,number,register]");
    // Each list box is compared with its store as a whole, so the view must copy every entry in
    // order; the block list is also checked to be non-empty so the comparison cannot pass on two
    // empty lists.
    EXPECT_EQ(view.ListBox2.Items(), p.Parameters.file.descriptions.lines);
    EXPECT_EQ(view.ListBox4.Items(), p.Parameters.file.requests.entries);
    EXPECT_EQ(view.ListBoxBlocksF.Items(), p.Parameters.file.blockWrites.entries);
    EXPECT_FALSE(view.ListBoxBlocksF.Items().empty());
    EXPECT_EQ(view.FileNameF.Caption(), Path("QTRV4.10.csv"));
    EXPECT_EQ(view.InomF.Caption(), p.Parameters.fileIdentity.ratedCurrent);
    EXPECT_EQ(view.PrintSetsF.Caption(), p.Parameters.fileIdentity.printSetCount);
    EXPECT_EQ(view.PrintSetsC.Caption(), "4");
    EXPECT_EQ(view.ListBoxOle.Items().front(), "LModBusAdr = 0");
    EXPECT_EQ(view.ListBoxOle.Items().back(), "LGain = 1");
    EXPECT_EQ(view.ListBoxMessages.Items().front(), "File not found ");
    EXPECT_EQ(view.ListBoxStatusC.Items(), (ui::TStrings{"Rem", "Key", "Com"}));

    par.PAR_BT_Adv.UserClick();
    EXPECT_FALSE(par.Panel1.Visible());
    EXPECT_TRUE(par.PAR_SG4.Visible());
    // No report was raised while the view was filled, shown and hidden again.
    EXPECT_TRUE(reported.empty());
}

TEST_F(InternalDataViewTest, SendBlockChoosesTheListTheExportWalks) {
    auto& p = StartWithFile();
    const pultrix::InternalDataView& view = p.FormPar.InternalView;
    EXPECT_TRUE(view.CBSendBlock.Checked());  // on at start
    // With the tick on, the export walks the block-write list, so its 'W' rows number as many as
    // blockWrites has entries.
    EXPECT_EQ(p.Transfer.ListRows('W'),
              static_cast<int>(p.Parameters.file.blockWrites.entries.size()));
    p.FormPar.PAR_BT_Adv.UserClick();
    // The view is opened first, so the tick is clicked where a user would reach it.
    p.FormPar.InternalView.CBSendBlock.UserClick();
    EXPECT_EQ(p.Transfer.ListRows('W'),
              static_cast<int>(p.Parameters.file.requests.entries.size()));
    // The two lists differ in length, so the two row counts above can tell which list was walked.
    EXPECT_NE(p.Parameters.file.requests.entries.size(),
              p.Parameters.file.blockWrites.entries.size());
}

}  // namespace
