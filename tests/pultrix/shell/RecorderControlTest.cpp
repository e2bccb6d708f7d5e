// The oscilloscope window's "Start" and "Stop": what Start checks before it changes anything,
// the header it writes, and the state it hands to the sequencer.

#include "ChannelSetupFixture.h"

namespace {

class RecorderControlTest : public shelltest::ChannelSetupFixture {
  protected:
    pultrix::TFormOsc& Osc() { return program->FormOsc; }
    comm::Sequencer& Sequencer() { return program->FormMain.Sequencer; }
    // Keeps only the message box texts, in the order they were shown, and drops every other kind
    // of shown interaction.
    std::vector<std::string> Messages() {
        std::vector<std::string> texts;
        for (const auto& shown : dialogs.Shown())
            if (shown.kind == rt::ShownInteraction::Kind::MessageBox)
                texts.push_back(shown.text);
        return texts;
    }
};

TEST_F(RecorderControlTest, StartIsRefusedBeforeItChangesAnything) {
    Start();
    // Start is enabled by hand, so the check further down shows that a refused Start leaves it
    // enabled.
    Osc().BTStartRec.SetEnabled(true);
    // No identified unit.
    Osc().BTStartRec.UserClick();
    // A sample time that is no integer.
    Identify(2);
    // The comma marks a decimal fraction, so this text is not an integer and Start is refused a
    // second time.
    Osc().EditSampleRate.SetText("2,5");
    Osc().BTStartRec.UserClick();
    const std::vector<std::string> expected = {
        "No unit is identified: there is nothing to record.",
        "The sample time \"2,5\" is not a whole number of milliseconds."};
    EXPECT_EQ(Messages(), expected);
    EXPECT_TRUE(Osc().BTStartRec.Enabled());
    EXPECT_FALSE(Osc().BTStopRec.Enabled());
    // Neither refusal hands a record command to the sequencer or creates the header file.
    EXPECT_NE(Sequencer().State().PendingCommand, comm::kRecord);
    EXPECT_FALSE(Exists("inspelning.txt"));
}

TEST_F(RecorderControlTest, StartWritesTheHeaderAndHandsTheCycleToTheSequencer) {
    Start();
    Osc().BTStartRec.SetEnabled(true);
    Identify(2);
    comm::UnitIdentity unit = Sequencer().Units()[2];
    unit.DeviceName = "QTR";
    unit.VersionText = "V4.10";
    unit.DeviceFile = Path("QTRV4.10.csv");
    // Stores the changed identity for unit 2, so the header's unit 2 line is built from these
    // name, version and file fields.
    Sequencer().RecordUnit(2, unit);
    // A path set beforehand, which Start is expected to clear.
    Osc().Info.path = "old.rec";
    Osc().EditSampleRate.SetText("100");
    Osc().BTStartRec.UserClick();

    const auto lines = FileLines("inspelning.txt");
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[1], "1;;;;;");
    EXPECT_EQ(lines[2], "2;QTR;QTR 4 400;V4.10;QTRV4.10.csv;");
    EXPECT_EQ(lines[6], "Time ;Unit 2; ; ;");
    EXPECT_EQ(Sequencer().State().PendingCommand, comm::kRecord);
    EXPECT_EQ(program->Recorder.Cursor.column, 3);
    EXPECT_EQ(program->Recorder.Cursor.row, 1);
    // 12 blocks: the sample time is raised to 12 x 105 ms, one block every 25 ms.
    EXPECT_EQ(Osc().EditSampleRate.Text(), "1260");
    EXPECT_EQ(Sequencer().TimerSend().Interval(), 25u);
    EXPECT_TRUE(Sequencer().TimerSend().Enabled());
    EXPECT_TRUE(Osc().Info.path.empty());
    EXPECT_FALSE(Osc().BTStartRec.Enabled());
    EXPECT_TRUE(program->Host.RecordingRunning());
    EXPECT_FALSE(program->FormSet.Enabled());
    EXPECT_FALSE(program->FormPar.Enabled());

    // The test stops the send timer itself, then checks that Stop enables Start again, ends the
    // recording and enables the setup window.
    Sequencer().StopSendTimer();
    Osc().BTStopRec.UserClick();
    EXPECT_TRUE(Osc().BTStartRec.Enabled());
    EXPECT_FALSE(program->Host.RecordingRunning());
    EXPECT_TRUE(program->FormSet.Enabled());
    EXPECT_EQ(Osc().BTExpand.Caption(), "X");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(RecorderControlTest, SampleTimeFieldFiltersAndEnterApplies) {
    Start();
    Identify(1);
    // Typing keeps only digits and commas: "1a2.3,4" loses 'a' and '.' and becomes "12,34".
    Osc().EditSampleRate.UserSetText("1a2.3,4");
    EXPECT_EQ(Osc().EditSampleRate.Text(), "12,34");
    int enter = ui::keys::Return;
    // Return applies the field. "12,34" is not an integer, so one message is shown.
    Osc().EditSampleRateKeyDown(enter);
    EXPECT_EQ(Messages().size(), 1u);
    Osc().EditSampleRate.SetText("5000");
    Osc().EditSampleRateKeyDown(enter);
    // 5000 ms over 12 blocks, less 80 ms per block: (5000 - 960) / 12 = 4040 / 12, which integer
    // division truncates to 336 ms.
    EXPECT_EQ(Sequencer().TimerSend().Interval(), (5000u - 80u * 12u) / 12u);
    // The handshake's call falls back to the design value on a text that is no integer.
    Osc().EditSampleRate.SetText("-");
    program->Host.ApplySampleTime();
    EXPECT_EQ(Osc().EditSampleRate.Text(), "1260");
}

}  // namespace
