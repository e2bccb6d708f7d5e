// "Activate" and the channel reset on the manual loop: which channels are reset, what they lose,
// and when the settings file is written.

#include "ChannelSetupFixture.h"

namespace {

using pultrix::kSaveAsk;
using pultrix::kSaveDefault;
using pultrix::kSkipResetSave;

// The fixture's SetUp starts nothing. Each test calls Start() itself and then uses Identify to
// give channels the state a handshake leaves, Identified to see whether a reset cleared it, and
// SettingsWritten to see whether settings.set appeared.
class ChannelActivationTest : public shelltest::ChannelSetupFixture {};

TEST_F(ChannelActivationTest, TickingAChannelResetsTheInactiveOthersWithoutSaving) {
    auto& p = Start();
    for (int k = 1; k <= 4; ++k)
        Identify(k);
    // Update is enabled by hand so the test can see the activation disable it.
    p.FormOsc.BTUpdate.SetEnabled(true);
    // The job keeps the pending command but sets the skipped count to 7 and leaves the send timer
    // off. That way the count kept at 7 and the armed timer checked below can only come from the
    // tick.
    p.FormMain.Sequencer.StartJob({.command = p.FormMain.Sequencer.State().PendingCommand,
                                   .skippedCount = 7,
                                   .armTimer = false});

    Row(3).Activate.UserClick();

    EXPECT_FALSE(SettingsWritten());
    EXPECT_EQ(Main().SettingsSaveMode, kSaveDefault);
    // The code an activation leaves is ten times the channel plus one: channel 3 gives 31, as 21
    // and 41 do in the next test. Channel 1 gives 1 instead of 11.
    EXPECT_EQ(p.FormMain.Sequencer.State().PendingCommand, 31);
    EXPECT_TRUE(p.FormMain.Sequencer.TimerSend().Enabled());
    EXPECT_TRUE(p.FormOsc.BTStartRec.Enabled());
    EXPECT_FALSE(p.FormOsc.BTUpdate.Enabled());
    EXPECT_FALSE(Row(3).Serial.Enabled());
    EXPECT_FALSE(Row(3).TcpIp.Enabled());
    for (int k : {1, 2, 4}) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(Identified(k));
        EXPECT_EQ(p.Records.blocks.BlockCount(k), 0);
    }
    EXPECT_TRUE(Identified(3));
    // Identify gave each of the four channels 12 blocks, 48 in all. After the resets only channel
    // 3's 12 are left.
    EXPECT_EQ(p.Records.blocks.BlocksTotal(), 12);
    // Only channel 1's activation starts a new count of skipped parameters.
    EXPECT_EQ(p.FormMain.Sequencer.State().SkippedCount, 7);
    // Channel 3 is unticked first, then channel 1 is ticked. That tick takes the skipped count
    // from 7 to 0 and leaves command 1.
    Row(3).Activate.UserClick();
    Row(1).Activate.UserClick();
    EXPECT_EQ(p.FormMain.Sequencer.State().SkippedCount, 0);
    EXPECT_EQ(p.FormMain.Sequencer.State().PendingCommand, 1);
}

TEST_F(ChannelActivationTest, SaveModeAfterActivateFollowsTheLastChannelExamined) {
    struct Case {
        int alreadyActive;  // 0 for none
        int ticked;
        int mode;
        int code;
    };
    // Worked case {4, 2}: channel 4 is active and is examined last, so the mode is kSkipResetSave
    // and the code is 21. In {0, 4} the ticked channel 4 is not the last examined; channel 3 is,
    // and it is inactive, so the mode is kSaveDefault.
    const Case cases[] = {
        {0, 1, kSaveDefault, 1},
        {0, 4, kSaveDefault, 41},    // channel 3 is examined last, and is inactive
        {4, 2, kSkipResetSave, 21},  // channel 4 is examined last, and is active
        {3, 4, kSkipResetSave, 41},
        {4, 3, kSkipResetSave, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.alreadyActive << " then " << c.ticked);
        auto& p = Start();
        if (c.alreadyActive) {
            Row(c.alreadyActive).Activate.UserClick();
            Identify(c.alreadyActive);
        }
        // The mode is set to kSaveAsk first, so any other mode seen afterwards was set by the
        // tick.
        Main().SettingsSaveMode = kSaveAsk;
        Row(c.ticked).Activate.UserClick();
        EXPECT_EQ(Main().SettingsSaveMode, c.mode);
        EXPECT_EQ(p.FormMain.Sequencer.State().PendingCommand, c.code);
        EXPECT_FALSE(SettingsWritten());
        if (c.alreadyActive) {
            EXPECT_TRUE(Identified(c.alreadyActive));  // an active channel is not reset
        }
        // Dropping the program makes the next Start build a fresh one, so each case begins with no
        // channel ticked.
        program.reset();
    }
}

// "Save Settings..." asks for a file; the save right after an activation, whose resets skipped
// theirs, writes "settings.set" without asking, and the next one asks again.
TEST_F(ChannelActivationTest, SaveSettingsAsksExceptRightAfterAnActivation) {
    Start();
    // Cancelling the dialog writes nothing, yet the dialog still counts as shown.
    dialogs.CancelFileDialog();
    Main().MenuSaveSettings.Click();
    EXPECT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_FALSE(SettingsWritten());

    // The activation leaves the next save free to write without a dialog. The count stays at 1
    // while the file appears.
    Row(1).Activate.UserClick();
    Main().MenuSaveSettings.Click();
    EXPECT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_TRUE(SettingsWritten());

    dialogs.CancelFileDialog();
    Main().MenuSaveSettings.Click();
    // Shown() counts every dialog so far, so the second dialog makes it 2.
    EXPECT_EQ(dialogs.Shown().size(), 2u);
}

TEST_F(ChannelActivationTest, UntickingSavesAndOnlyTheLastActiveChannelClosesTheLink) {
    auto& p = Start();
    Row(1).Activate.UserClick();
    Row(2).Activate.UserClick();
    Identify(2);
    // The port is opened directly so that the test can see which untick closes it.
    ASSERT_TRUE(p.FormMain.Port.Open("Com1", "9600,N,8,1"));
    Main().SettingsSaveMode = kSaveAsk;

    Row(2).Activate.UserClick();
    EXPECT_TRUE(SettingsWritten());
    EXPECT_FALSE(Identified(2));
    EXPECT_TRUE(Row(2).Serial.Enabled());
    // Channel 1 is still ticked, so unticking channel 2 leaves the port open.
    EXPECT_TRUE(p.FormMain.Port.IsOpen());
    EXPECT_TRUE(p.FormOsc.BTStartRec.Enabled());
    EXPECT_TRUE(dialogs.Shown().empty());  // written silently

    Row(1).Activate.UserClick();
    EXPECT_TRUE(SettingsWritten());
    EXPECT_FALSE(p.FormMain.Port.IsOpen());
    EXPECT_FALSE(p.FormOsc.BTStartRec.Enabled());
    // The untick saves without asking and still leaves the mode at kSaveAsk for the next save.
    EXPECT_EQ(Main().SettingsSaveMode, kSaveAsk);
}

TEST_F(ChannelActivationTest, TestPanelLinkFieldsLockOnlyWhileALinkIsOpen) {
    auto& p = Start();
    auto linkFieldsEnabled = [&p] {
        return p.FormTest.TestPort.Enabled() && p.FormTest.TestBaudRate.Enabled() &&
               p.FormTest.TestParity.Enabled() && p.FormTest.TestUnitId.Enabled();
    };
    // Item 1 of the port list is "Com2", as the caption check below shows.
    Row(1).Port.SetItemIndex(1);
    // Port 2 now points to a device that is not there, so the open fails.
    shelltest::MappedPorts::Remap(2, shelltest::MappedPorts::MissingDevice(2));
    // The channel is given as the character '1', not the number 1.
    p.FormMain.Sequencer.OpenChannelPort('1');
    EXPECT_FALSE(p.FormMain.Port.IsOpen());
    EXPECT_EQ(p.FormTest.TestPort.Text(), "Com2");  // chosen before the open was tried
    EXPECT_TRUE(linkFieldsEnabled());

    // Port 2 is pointed back at the pseudo-terminal, so the same open now succeeds and locks the
    // fields.
    shelltest::MappedPorts::Remap(2, ports->Pty(2).DevicePath());
    p.FormMain.Sequencer.OpenChannelPort('1');
    EXPECT_TRUE(p.FormMain.Port.IsOpen());
    EXPECT_FALSE(linkFieldsEnabled());
    p.FormMain.Sequencer.ClosePort();
    EXPECT_TRUE(linkFieldsEnabled());
}

TEST_F(ChannelActivationTest, ResettingAnActiveChannelSavesEvenWhenASkipWasAsked) {
    auto& p = Start();
    Row(2).Activate.UserClick();
    Identify(2);
    Main().SettingsSaveMode = kSkipResetSave;
    // The channel is again given as a character. Channel 2 is active, so the reset also unticks
    // it.
    p.Host.ResetChannel('2');
    // The outer reset skips its save; the untick of the active channel runs a reset that saves.
    EXPECT_TRUE(SettingsWritten());
    EXPECT_FALSE(Row(2).Activate.Checked());
    EXPECT_FALSE(Identified(2));
    // After that save the mode goes back to kSaveAsk.
    EXPECT_EQ(Main().SettingsSaveMode, kSaveAsk);

    // An inactive channel with the skip asked: nothing written, the mode back to 1.
    Main().SettingsSaveMode = kSkipResetSave;
    p.Host.ResetChannel('3');
    EXPECT_FALSE(SettingsWritten());
    EXPECT_EQ(Main().SettingsSaveMode, kSaveDefault);
}

// A reset that a failure causes writes nothing, neither itself nor through the untick of the
// still active channel, and leaves the save mode as a save would; the next untick saves again.
TEST_F(ChannelActivationTest, AResetAfterAFailureWritesNoSettings) {
    auto& p = Start();
    // Each round re-ticks channel 2, because the round before unticked it. Whatever mode is set,
    // it ends at kSaveAsk.
    for (const int mode : {kSaveAsk, kSaveDefault, kSkipResetSave}) {
        SCOPED_TRACE(mode);
        Row(2).Activate.UserClick();
        Identify(2);
        Main().SettingsSaveMode = mode;
        p.Host.ResetChannelAfterFailure('2');
        EXPECT_FALSE(SettingsWritten());
        EXPECT_FALSE(Row(2).Activate.Checked());
        EXPECT_FALSE(Identified(2));
        EXPECT_EQ(Main().SettingsSaveMode, kSaveAsk);
    }
    // A tick then an untick that writes the file shows that the failure left no skip behind.
    Row(2).Activate.UserClick();
    Row(2).Activate.UserClick();
    EXPECT_TRUE(SettingsWritten());
}

TEST_F(ChannelActivationTest, ResetOfChannel1ClearsTheConnectedUnit) {
    auto& p = Start();
    // Channel 1 is given everything a connect fills: the unit, import/export, the software
    // caption, the gauge and the parameter table.
    Identify(1);
    p.Host.OfferConnectedUnit("QTR 4 400");
    p.Host.EnableImportExport();
    p.FormPar.PAR_ST_SWC.SetCaption("V4.10");
    p.FormPar.StaticText1.SetCaption("1.01 Motor current");
    p.FormPar.PAR_CGauge.SetProgress(40);
    Main().MenuExportFile.SetEnabled(true);
    auto& table = p.Parameters.connected.table;
    table.SetRowCount(4);
    table.SetCell(0, 0, "Menu");
    table.SetCell(1, 0, "Name");
    table.SetCell(1, 3, "Motor current");
    table.SetCell(8, 3, "123");
    // The cells in row 3, at columns 1 and 8, lie beyond the row count. The reset must still empty
    // them, as the checks below show.
    table.SetRowCount(2);  // row 3 is cut but keeps its texts
    p.Parameters.connected.descriptions.lines = {"head", "1;x", "1;y"};
    p.FormOsc.CheckBoxPEBB.SetVisible(true);
    p.FormOsc.CheckBoxPEBB.SetChecked(true);
    // Both record buttons are shrunk to 17, so that the reset can be seen setting them back to 25.
    p.FormOsc.BTStartRec.SetHeight(17);
    p.FormOsc.BTStopRec.SetHeight(17);
    ASSERT_FALSE(Row(1).BTAdd.Enabled());  // "Automatic": Add and Clear disabled

    // Only channel 1's reset clears the connected unit and the parameter window. Channel 2's reset
    // further down leaves the data-file buttons alone.
    p.Host.ResetChannel('1');

    EXPECT_TRUE(p.FormPar.PAR_ST_Conn.Caption().empty());
    EXPECT_TRUE(p.FormPar.PAR_ST_SWC.Caption().empty());
    EXPECT_FALSE(p.FormPar.PAR_BT_Import.Enabled());
    EXPECT_FALSE(p.FormPar.PAR_BT_Export.Enabled());
    EXPECT_FALSE(p.FormPar.PAR_RB_Conn.Checked());
    EXPECT_FALSE(p.FormPar.PAR_RB_Conn.Enabled());
    for (ui::TMenuItem* item : {&Main().MenuSaveConn, &Main().MenuImport, &Main().MenuExportConn,
                                &Main().MenuExportFile, &Main().MenuPrintConn})
        EXPECT_FALSE(item->Enabled()) << item->Caption();
    EXPECT_TRUE(p.FormPar.StaticText1.Caption().empty());
    EXPECT_EQ(p.FormPar.PAR_CGauge.Progress(), 0);
    EXPECT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.Cell(1, 0), "Name");  // the heading row stays
    EXPECT_TRUE(table.Cell(1, 3).empty());
    EXPECT_TRUE(table.Cell(8, 3).empty());
    EXPECT_TRUE(p.Parameters.connected.descriptions.lines.empty());
    EXPECT_FALSE(p.FormOsc.CheckBoxPEBB.Checked());
    EXPECT_FALSE(p.FormOsc.CheckBoxPEBB.Visible());
    EXPECT_EQ(p.FormOsc.BTStartRec.Height(), 25);
    EXPECT_EQ(p.FormOsc.BTStopRec.Height(), 25);
    EXPECT_TRUE(Row(1).Selection.Enabled());
    EXPECT_TRUE(Row(1).BTAdd.Enabled());
    EXPECT_TRUE(Row(1).BTClear.Enabled());
    EXPECT_TRUE(Row(1).FileNameAuto.Caption().empty());
    // Units() is indexed by the channel number itself; Identify writes slot k.
    EXPECT_TRUE(p.FormMain.Sequencer.Units()[1].TypeText.empty());

    // The other channels keep their data-file buttons as they were.
    p.Host.ResetChannel('2');
    EXPECT_FALSE(Row(2).BTAdd.Enabled());
    EXPECT_FALSE(Row(2).BTClear.Enabled());
}

TEST_F(ChannelActivationTest, ResetClearsTheUnitsRecorderRowsBlocksAndPanelRow) {
    auto& p = Start();
    Identify(2);
    Identify(3);
    auto& panel = p.FormPanel.Unit(2);
    // Choice 2 on both groups enables the unit's buttons and field, as BT_Fwd shows.
    panel.RGRefsource.SetItemIndex(2);
    panel.RGStStpsource.SetItemIndex(2);
    ASSERT_TRUE(panel.BT_Fwd.Enabled());
    panel.EditRef.SetText("37");
    auto& values = p.Records.Values(2);

    p.Host.ResetChannel('2');

    // Only the heading row stays.
    EXPECT_EQ(values.RowCount(), 1);
    values.SetRowCount(3);  // the cut rows come back with their colour cleared
    EXPECT_EQ(values.Cell(pultrix::kRecColor, 1), "0");
    EXPECT_EQ(values.Cell(pultrix::kRecColor, 2), "0");
    const auto& blocks = p.Records.blocks;
    EXPECT_EQ(blocks.BlockCount(2), 0);
    // Channel 3's addresses survive the reset of channel 2: row 12 still reads "400012".
    for (int row = 1; row <= 12; ++row) {
        EXPECT_TRUE(blocks.Grid().Cell(blocks.AddressColumn(2), row).empty()) << row;
        EXPECT_EQ(blocks.Grid().Cell(blocks.AddressColumn(3), row), "4000" + std::to_string(row));
    }
    // This goes from 24 blocks, 12 for each of units 2 and 3, down to unit 3's 12.
    EXPECT_EQ(blocks.BlocksTotal(), 12);
    EXPECT_FALSE(panel.Panel.Visible());
    EXPECT_EQ(panel.Panel.Caption(), "2:");
    EXPECT_FALSE(panel.GBRef.Visible());
    EXPECT_FALSE(panel.GBRun.Visible());
    EXPECT_EQ(panel.RGRefsource.ItemIndex(), -1);
    EXPECT_EQ(panel.RGStStpsource.ItemIndex(), -1);
    EXPECT_FALSE(panel.BT_Fwd.Enabled());
    EXPECT_FALSE(panel.EditRef.Enabled());
    // The reference field is disabled, yet its text is kept.
    EXPECT_EQ(panel.EditRef.Text(), "37");
    EXPECT_TRUE(p.FormPanel.Unit(3).GBRef.Visible());
}

TEST_F(ChannelActivationTest, EveryResetEmptiesThePowerModules) {
    auto& p = Start();
    // The module count is held as text.
    p.Records.pebb.moduleCount = "9";
    for (int module = 1; module <= 9; ++module)
        p.FormPEB.Module(module).group.SetVisible(true);
    p.FormPEB.StringGrid1.SetVisible(true);
    p.FormPEB.StringGrid2.SetVisible(true);

    p.Host.ResetChannel('3');

    EXPECT_EQ(p.Records.pebb.moduleCount, "0");
    // Every possible module is checked, not only the nine shown.
    for (int module = 1; module <= pultrix::TFormPEB::kModules; ++module)
        EXPECT_FALSE(p.FormPEB.Module(module).group.Visible()) << module;
    EXPECT_FALSE(p.FormPEB.StringGrid1.Visible());
    EXPECT_FALSE(p.FormPEB.StringGrid2.Visible());
}

TEST_F(ChannelActivationTest, ResetSetsTheRetryCountBackAndIgnoresOtherChannels) {
    auto& p = Start();
    // Each of the seven attempts must still be counted. The reset then sets the count and its
    // label back to 0.
    for (int attempt = 1; attempt <= 7; ++attempt)
        ASSERT_TRUE(p.FormMain.Sequencer.CountAttempt());
    p.FormSet.AdLabelAttempt.SetCaption("7");
    p.Host.ResetChannel('4');
    EXPECT_EQ(p.FormMain.Sequencer.State().RetryCount, 0);
    EXPECT_EQ(p.FormSet.AdLabelAttempt.Caption(), "0");
    // Reading SettingsWritten once clears any file that channel 4's reset wrote. The check below
    // then covers only the invalid ids.
    SettingsWritten();
    // '0', '5' and 'x' lie outside '1' to '4'. Each is ignored and writes nothing.
    for (char bad : {'0', '5', 'x'})
        p.Host.ResetChannel(bad);
    EXPECT_FALSE(SettingsWritten());
}

TEST_F(ChannelActivationTest, ReconnectOffersTheFileExportAgainWhileAFileIsLoaded) {
    auto& p = Start();
    for (const bool fileLoaded : {false, true}) {
        SCOPED_TRACE(fileLoaded);
        // Save File and Export File are set alike. The reset always disables Export File; the
        // reconnect enables Import, and enables Export File again only when it was enabled before.
        p.FormMain.MenuSaveFile.SetEnabled(fileLoaded);
        p.FormMain.MenuExportFile.SetEnabled(fileLoaded);
        p.Host.ResetChannel('1');
        EXPECT_FALSE(p.FormMain.MenuExportFile.Enabled());
        p.Host.OfferConnectedUnit("QTR 5,5kW");
        EXPECT_TRUE(p.FormMain.MenuImport.Enabled());
        EXPECT_EQ(p.FormMain.MenuExportFile.Enabled(), fileLoaded);
    }
}

}  // namespace
