// The setup window's own controls: the delay between messages, the link choice, the data-file
// selection, and the channel settings in the settings file.

#include "ChannelSetupFixture.h"

namespace {

class SetupWindowTest : public shelltest::ChannelSetupFixture {
  protected:
    // Sets the delay text as a user would and then presses Return. The tests below show that
    // Return is what moves a delay into the sequencer; typing alone does not.
    void EnterDelay(const std::string& text) {
        program->FormSet.EditTimer.UserSetText(text);
        program->FormSet.EditTimer.UserKeyDown(ui::keys::Return);
    }
    // The sequencer's send-timer interval, which is where an applied delay ends up.
    unsigned Interval() { return program->FormMain.Sequencer.TimerSend().Interval(); }
};

TEST_F(SetupWindowTest, TypedDelayIsFiltered) {
    auto& p = Start();
    p.FormSet.EditTimer.UserSetText("1x2.3,4");
    // Letters and the dot are dropped while digits and the comma stay, so "1x2.3,4" becomes
    // "12,34".
    EXPECT_EQ(p.FormSet.EditTimer.Text(), "12,34");
    p.FormSet.EditTimer.SetText("-abc");  // a change by code is filtered too
    EXPECT_EQ(p.FormSet.EditTimer.Text(), "-");
}

TEST_F(SetupWindowTest, EnterAppliesAWholeDelayAndRefusesTheRest) {
    struct Case {
        const char* typed;
        const char* field;
        unsigned interval;
        bool conversionError;
        bool message;
    };
    // Each case starts from an applied 60. An empty field falls back to 250. "0" and "-5" are
    // refused with one message. "4,5" and "-" are refused through one reported conversion error
    // and no message. Every refused case shows 60 again.
    const Case cases[] = {
        {"", "250", 250, false, false}, {"120", "120", 120, false, false},
        {"0", "60", 60, false, true},   {"-5", "60", 60, false, true},
        {"4,5", "60", 60, true, false}, {"-", "60", 60, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto& p = Start();
        // A known starting delay is applied first, so a refused entry can be seen to fall back to
        // it.
        EnterDelay("60");
        ASSERT_EQ(Interval(), 60u);
        // Only the dialogs and reports caused by the case's own entry are counted.
        dialogs.Clear();
        reported.clear();
        EnterDelay(c.typed);
        EXPECT_EQ(p.FormSet.EditTimer.Text(), c.field);
        EXPECT_EQ(Interval(), c.interval);
        EXPECT_EQ(reported.size(), c.conversionError ? 1u : 0u);
        EXPECT_EQ(dialogs.MessageTexts().size(), c.message ? 1u : 0u);
        // The stored option follows the field text in every case, including the 250 fallback.
        EXPECT_EQ(std::to_string(p.Host.Options().DelayMs), c.field);
        // Dropping the program lets the next Start() begin each case from a fresh setup window.
        program.reset();
    }
}

TEST_F(SetupWindowTest, SequencerPacesWithTheLastUsableDelay) {
    auto& p = Start();
    EXPECT_EQ(p.Host.Options().DelayMs, 45);
    // Without Return the sequencer keeps 45, but a usable whole positive text already reaches the
    // options.
    p.FormSet.EditTimer.UserSetText("30");  // typed without Enter: used at the next opening
    EXPECT_EQ(p.Host.Options().DelayMs, 30);
    p.FormSet.EditTimer.UserSetText("3,5");
    // Unusable text does not keep the 30 typed before. The option goes back to 45, the delay the
    // sequencer still paces with.
    EXPECT_EQ(p.Host.Options().DelayMs, 45);
    p.FormSet.EditTimer.UserSetText("0");
    EXPECT_EQ(p.Host.Options().DelayMs, 45);
    EXPECT_EQ(p.FormMain.Sequencer.Delay(), 45u);
}

TEST_F(SetupWindowTest, LinkChoiceSwitchesTheEditableFields) {
    Start();
    auto& row = Row(2);
    // Choosing TCP/IP leaves only the IP address editable for this row.
    row.TcpIp.UserClick();
    EXPECT_FALSE(row.UnitAddress.Enabled());
    EXPECT_FALSE(row.Port.Enabled());
    EXPECT_FALSE(row.BaudRate.Enabled());
    EXPECT_FALSE(row.LineFormat.Enabled());
    EXPECT_TRUE(row.IpAddress.Enabled());
    EXPECT_EQ(program->Host.Channel(2).Link, comm::LinkKind::TcpIp);
    // The unit address stays in the channel even though its field is disabled.
    EXPECT_EQ(program->Host.Channel(2).UnitAddress, 2);  // still the unit identifier
    row.Serial.UserClick();
    EXPECT_TRUE(row.UnitAddress.Enabled());
    EXPECT_TRUE(row.Port.Enabled());
    EXPECT_TRUE(row.LineFormat.Enabled());
    EXPECT_FALSE(row.IpAddress.Enabled());
    // The baud lists differ per row: row 1 ends at 57600 and row 2 at 38400.
    EXPECT_FALSE(Row(1).BaudRate.Items().empty());
    EXPECT_EQ(Row(1).BaudRate.Items().back(), "57600");
    EXPECT_EQ(row.BaudRate.Items().back(), "38400");
}

TEST_F(SetupWindowTest, DataFileSelectionTogglesWithTheRow) {
    Start();
    auto& row = Row(3);
    // The button swaps the row's group box for the data-file selection controls.
    row.DataFileButton.UserClick();
    EXPECT_FALSE(row.GroupBox.Visible());
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{
             &row.Selection, &row.FileNameAuto, &row.FileNameMan, &row.BTAdd, &row.BTClear})
        EXPECT_TRUE(c->Visible()) << c->Name();
    // A click by code toggles back the same way as a user click.
    row.DataFileButton.Click();
    EXPECT_TRUE(row.GroupBox.Visible());
    EXPECT_FALSE(row.Selection.Visible());
    EXPECT_FALSE(row.BTClear.Visible());
}

TEST_F(SetupWindowTest, ManualDeviceFilesAreAddedAndCleared) {
    auto& p = Start();
    WriteFile("QTRV4.10.csv", "[PARAMETER SETS]\r\n");
    WriteFile("extra.csv", "[PARAMETER SETS]\r\n");
    auto& row = Row(1);
    // Entry 1 is the manual selection (checked below). Choosing it is what enables Add and Clear.
    row.Selection.UserSelect(1);
    EXPECT_TRUE(row.BTAdd.Enabled());
    EXPECT_TRUE(row.BTClear.Enabled());

    dialogs.AnswerFileDialog(Path("QTRV4.10.csv"));
    row.BTAdd.Click();
    dialogs.AnswerFileDialog(Path("extra.csv"));
    row.BTAdd.Click();
    dialogs.AnswerFileDialog(Path("QTRV4.10.csv"));  // duplicates are allowed
    row.BTAdd.Click();
    // A cancelled dialog adds nothing and shows no message.
    dialogs.CancelFileDialog();
    row.BTAdd.Click();
    // A path that does not exist is refused with the one "File not found" message checked below.
    dialogs.AnswerFileDialog(Path("gone.csv"));
    row.BTAdd.Click();

    const std::vector<std::string> expected{Path("QTRV4.10.csv"), Path("extra.csv"),
                                            Path("QTRV4.10.csv")};
    EXPECT_EQ(row.ManualDeviceFiles, expected);
    EXPECT_EQ(row.FileNameMan.Items(), expected);
    EXPECT_EQ(p.Host.Selection(1), pultrix::DeviceFileSelection::Manual);
    // The host reads the first entry of the manual list, which is the first file added.
    EXPECT_EQ(p.Host.FirstManualDeviceFile(1), Path("QTRV4.10.csv"));
    ASSERT_EQ(dialogs.MessageTexts().size(), 1u);
    EXPECT_EQ(dialogs.MessageTexts()[0], "File not found  " + Path("gone.csv"));
    EXPECT_EQ(dialogs.Shown()[0].file.filter, "csv|*.csv");

    // Clear empties both the row's list and the list box shown to the user.
    row.BTClear.Click();
    EXPECT_TRUE(row.ManualDeviceFiles.empty());
    EXPECT_EQ(row.FileNameMan.Count(), 0);
    row.Selection.UserSelect(0);
    EXPECT_FALSE(row.BTAdd.Enabled());
    EXPECT_FALSE(row.BTClear.Enabled());
}

TEST_F(SetupWindowTest, ChannelSettingsGoThroughTheSettingsFileAndBack) {
    auto& first = Start();
    for (int k = 1; k <= 4; ++k) {
        Row(k).UnitAddress.SetValue(100 + k);
        // For odd k, entry 1 (Com2) is chosen; for even k, entry 0 (Com1). Row 4 is chosen last,
        // so the test port shows Com1.
        Row(k).Port.UserSelect(k % 2);  // the scan found Com1 and Com2
        Row(k).BaudRate.UserSelect(k);
        Row(k).LineFormat.UserSelect(k - 1);
        Row(k).IpAddress.SetText("192.168.0." + std::to_string(k));
    }
    // The port name list follows the channel whose port was chosen last.
    EXPECT_EQ(first.FormTest.TestPort.Text(), "Com1");
    // Ticking and then unticking is used only because the untick's reset saves the settings file.
    Row(1).Activate.UserClick();
    Row(1).Activate.UserClick();  // the untick's reset writes settings.set
    ASSERT_TRUE(Exists("settings.set"));
    program.reset();

    // A second start reads the saved file back into every row and into the host's channels.
    auto& second = Start();
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Row(k).UnitAddress.Value(), 100 + k);
        EXPECT_EQ(Row(k).Port.Text(), k % 2 ? "Com2" : "Com1");
        EXPECT_EQ(Row(k).BaudRate.ItemIndex(), k);
        EXPECT_EQ(Row(k).LineFormat.ItemIndex(), k - 1);
        EXPECT_EQ(Row(k).IpAddress.Text(), "192.168.0." + std::to_string(k));
        EXPECT_EQ(second.Host.Channel(k).PortName, Row(k).Port.Text());
    }
    // Channel 1's port is the port name list's entry after the start-up.
    EXPECT_EQ(second.FormTest.TestPort.Text(), "Com2");
}

TEST_F(SetupWindowTest, UnitAddressOutsideItsRangeIsCorrected) {
    // The four unit-address fields hold 0, 300, -4 and 255. They load as 1, 255, 1 and 255,
    // clamped into 1..255.
    WriteFile("settings.set", "Language;\r\n1;0;1;3;2;300;1;3;2;-4;1;3;2;255;1;3;2;\r\n");
    auto& p = Start();
    EXPECT_EQ(Row(1).UnitAddress.Value(), 1);
    EXPECT_EQ(Row(2).UnitAddress.Value(), 255);
    EXPECT_EQ(Row(3).UnitAddress.Value(), 1);
    EXPECT_EQ(Row(4).UnitAddress.Value(), 255);
    // A 0 entered in the field is corrected to 1 in the host channel as well.
    Row(2).UnitAddress.UserSetValue(0);
    EXPECT_EQ(p.Host.Channel(2).UnitAddress, 1);
}

}  // namespace

namespace {

// The headings stand over their columns whatever the font; the words of a translated heading
// text go to the columns in order.
TEST_F(SetupWindowTest, HeadingsStandOverTheirColumns) {
    auto& p = Start();
    pultrix::TFormSet::ChannelRow& row = p.FormSet.Channel(1);
    // Row controls are positioned inside the group box, so a heading's left edge is the group's
    // left plus the control's left.
    const int group = row.GroupBox.Left();
    pultrix::ColumnHeadings& headings = p.FormSet.SET_L1;
    ASSERT_EQ(headings.Count(), 6u);
    EXPECT_EQ(headings.Label(2).Caption(), "Unit");
    EXPECT_EQ(headings.Label(2).Left(), group + row.UnitAddress.Left());
    EXPECT_EQ(headings.Label(3).Left(), group + row.Port.Left());
    EXPECT_EQ(headings.Label(4).Left(), group + row.BaudRate.Left());
    EXPECT_EQ(headings.Label(5).Caption(), "Parity");
    EXPECT_EQ(headings.Label(5).Left(), group + row.LineFormat.Left());
    // The version text is not offset by the group box here, unlike the first-row headings.
    EXPECT_EQ(p.FormSet.SET_L2.Label(2).Left(), row.VersionText.Left());

    struct Case {
        const char* text;
        std::vector<std::string> shown;
    };
    // Words are separated by runs of two or more spaces, so "Baud rate" stays one heading. Edge
    // spaces are trimmed and missing words leave empty labels. Words beyond the sixth go into the
    // last label with their spacing kept, as in "F  G".
    const Case cases[] = {
        {"  Kanal   Aktiv  Adresse  Port  Baud rate  Parität ",
         {"Kanal", "Aktiv", "Adresse", "Port", "Baud rate", "Parität"}},
        {"A  B", {"A", "B", "", "", "", ""}},
        {"A  B  C  D  E  F  G", {"A", "B", "C", "D", "E", "F  G"}},
        {"", {"", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        headings.SetCaption(c.text);
        // The stored caption stays the full text as given; only the labels are split.
        EXPECT_EQ(headings.Caption(), c.text);
        for (std::size_t k = 0; k < headings.Count(); ++k)
            EXPECT_EQ(headings.Label(k).Caption(), c.shown[k]) << k;
    }

    // The headings over the type field, without the version's beside it: what a list of type
    // texts stands under.
    const Case typeCases[] = {
        {"Type      Size               Version", {"Type Size"}},
        {"Typ   Gr\xf6\xdf\x65   Version", {"Typ Gr\xf6\xdf\x65"}},  // Windows-1252
        {"Type", {"Type"}},
        {"A  B  C  D", {"A B"}},
        {"", {""}},
    };
    for (const Case& c : typeCases) {
        SCOPED_TRACE(c.text);
        p.FormSet.SET_L2.SetCaption(c.text);
        // The type-field heading is the first two words joined by a single space, e.g. "A  B  C
        // D" gives "A B". A single word stays as it is.
        EXPECT_EQ(p.FormSet.TypeFieldHeading(), c.shown[0]);
    }
}

}  // namespace
