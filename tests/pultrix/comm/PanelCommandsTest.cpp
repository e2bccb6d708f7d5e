// The control-panel commands on the virtual clock: run data as coils, reference and sources as
// register writes, the read-back, refusals, unanswered commands, and the unit each command
// reaches.

#include "RecorderFixture.h"

namespace {

// Every unit from 1 to 4 gets the same panel map, so the tests differ only in which unit a command
// code reaches. In these tests, codes 7, 207, 307 and 407 reach units 1, 2, 3 and 4.
class PanelCommandsTest : public RecorderFixture {
  protected:
    void SetUp() override {
        RecorderFixture::SetUp();
        for (int k = 1; k <= 4; ++k) {
            // The map is copied, edited and given back through RecordPanelMap so that the
            // sequencer keeps the change.
            comm::PanelMap map = sequencer.Panels()[static_cast<std::size_t>(k)];
            // Forward, reverse and stop all use coil reference 100. Their data are digit strings,
            // one digit for each coil.
            map.ForwardAddress = "100";
            map.ForwardData = "0011";
            map.ReverseAddress = "100";
            map.ReverseData = "0101";
            map.StopAddress = "100";
            map.StopData = "1";
            // The reference sits at 40002 and its maximum is 5000, so a field of 100 matches a
            // register word of 5000.
            map.ReferenceSourceAddress = "40102";
            map.RunSourceAddress = "40103";
            // A blank run source offset is kept on purpose.
            map.RunSourceOffset = " ";
            map.ReferenceAddress = "40002";
            map.ReferenceMaximum = "5000";
            sequencer.RecordPanelMap(k, map);
            // Touching the entry gives unit k a place on the fake drive, so the drive has an entry
            // for every unit that a command can address.
            drive.units[k];
        }
    }
    // Changes one field of unit `unit`'s panel map.
    void SetPanelField(int unit, std::string comm::PanelMap::*field, const std::string& value) {
        comm::PanelMap map = sequencer.Panels()[static_cast<std::size_t>(unit)];
        map.*field = value;
        sequencer.RecordPanelMap(unit, map);
    }
    // The job runs to completion before the test checks the drive, so each check sees a finished
    // exchange.
    void Send(int code) {
        sequencer.StartJob({.command = static_cast<comm::CommandCode>(code)});
        Settle();
    }
};

// Forward data "0011" goes out as one write-multiple-coils request (fc 15) starting at address 99,
// which is reference 100 made zero-based. The digits are read from the end, so coils 99 to 102 get
// 1, 1, 0 and 0.
TEST_F(PanelCommandsTest, RunDataDigitsBecomeFourCoilsLastDigitFirst) {
    Send(7);
    EXPECT_EQ(drive.requests, std::vector<std::string>{"unit 1 fc 15 address 99 count 4"});
    const std::vector<std::string> forward = {"unit 1 coil 99 1", "unit 1 coil 100 1",
                                              "unit 1 coil 101 0", "unit 1 coil 102 0"};
    EXPECT_EQ(drive.writes, forward);
    // Shorter stop data: the higher coils are written off.
    drive.writes.clear();
    // Code 309 sends unit 3's stop data "1". Coil 99 gets 1 and coils 100 to 102 are filled with
    // 0.
    Send(309);
    const std::vector<std::string> stop = {"unit 3 coil 99 1", "unit 3 coil 100 0",
                                           "unit 3 coil 101 0", "unit 3 coil 102 0"};
    EXPECT_EQ(drive.writes, stop);
    // The first value written was coil 99's 1.
    EXPECT_EQ(sequencer.State().WriteValues[0], 1);
}

TEST_F(PanelCommandsTest, RunDataThatAreNotOneToFourDigitsAreRefused) {
    // The cases are an empty string, five digits, a letter and a sign. None of them is made of one
    // to four digits.
    for (const char* data : {"", "10011", "1a", "-1"}) {
        SCOPED_TRACE(data);
        SetPanelField(2, &comm::PanelMap::ForwardData, data);
        // The messages are cleared on each pass so that exactly one message is expected for each
        // rejected value.
        host.messages.clear();
        Send(207);
        EXPECT_TRUE(drive.requests.empty());
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_NE(host.messages[0].find("Unit 2: the run data"), std::string::npos);
    }
}

// The field 37 is scaled by the maximum: 37 × 5000 / 100 = 1850, written to holding address 1
// (40002 − 40001).
TEST_F(PanelCommandsTest, ReferenceIsScaledByItsMaximumAndReadBack) {
    host.referenceFields[1] = "37";
    Send(12);
    EXPECT_EQ(drive.writes, std::vector<std::string>{"unit 1 holding 1 1850"});
    // The read-back reverses the scaling: 1850 × 100 / 5000 = 37. A word of 5100 shows 102, so the
    // read-back does not cap the field at 100.
    for (const auto& [word, shown] : {std::pair{1850, "37"}, std::pair{5100, "102"}}) {
        drive.units[1].holding[1] = static_cast<std::uint16_t>(word);
        Send(13);
        EXPECT_EQ(host.referenceFields[1], shown);
    }
}

TEST_F(PanelCommandsTest, ReferenceMaximumThatIsNoDivisorIsNeverDividedBy) {
    host.referenceFields[1] = "37";
    // A maximum of 0 leaves the field at its old value and only logs a line.
    SetPanelField(1, &comm::PanelMap::ReferenceMaximum, "0");
    Send(13);
    EXPECT_EQ(host.referenceFields[1], "37");
    EXPECT_TRUE(LogHas("Unit 1: the reference maximum \"0\" is no divisor"));
    // A maximum of "-" is not a number, so the write is never sent and a message goes to the user
    // instead.
    SetPanelField(1, &comm::PanelMap::ReferenceMaximum, "-");
    drive.requests.clear();
    Send(12);
    EXPECT_TRUE(drive.requests.empty());
    // This one message comes from the "-" maximum alone; the 0 maximum only logged.
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(PanelCommandsTest, ReferenceSourceWriteIsFollowedByTheReadBack) {
    host.referenceSources[2] = 2;
    drive.units[2].holding[1] = 2500;
    // Unit 2 first writes its reference source 2 with fc 16 to address 101 (40102 − 40001). It
    // then reads the reference at address 1 with fc 3, and 2500 × 100 / 5000 = 50 appears in the
    // field.
    Send(200);
    ASSERT_GE(drive.requests.size(), 2u);
    EXPECT_EQ(drive.requests[0], "unit 2 fc 16 address 101 count 1");
    EXPECT_EQ(drive.requests[1], "unit 2 fc 3 address 1 count 1");
    EXPECT_EQ(drive.writes, std::vector<std::string>{"unit 2 holding 101 2"});
    EXPECT_EQ(host.referenceFields[2], "50");
}

TEST_F(PanelCommandsTest, RunSourceSwapsOneAndTwoWithoutAReferenceSourceGroup) {
    host.runSources[1] = 2;  // "Com"
    // With a reference source address set, the run source 2 is written unchanged.
    Send(11);
    EXPECT_EQ(drive.writes,
              (std::vector<std::string>{"unit 1 holding 102 2", "unit 1 holding 103 2"}));
    drive.writes.clear();
    // With the reference source address blank, the same choice of 2 goes out as 1.
    SetPanelField(1, &comm::PanelMap::ReferenceSourceAddress, " ");
    Send(11);
    EXPECT_EQ(drive.writes,
              (std::vector<std::string>{"unit 1 holding 102 1", "unit 1 holding 103 1"}));
}

TEST_F(PanelCommandsTest, UnansweredCommandIsLoggedWithItsAddressAndNeverRepeated) {
    // Unit 1 never answers. Each of the two commands goes out once, and its log line names the
    // panel reference involved: 100 for the coils, 40002 for the reference read.
    drive.silent = {1};
    host.referenceFields[1] = "20";
    Send(7);
    Send(13);
    EXPECT_EQ(drive.requests.size(), 2u);
    EXPECT_TRUE(LogHas("Error write menu: 100"));
    EXPECT_TRUE(LogHas("Error read menu: 40002"));
    EXPECT_EQ(host.referenceFields[1], "20");
    EXPECT_EQ(sequencer.State().RetryCount, 0);
}

TEST_F(PanelCommandsTest, CommandReachesTheDriveOfItsOwnUnit) {
    for (const bool reopen : {false, true}) {
        SCOPED_TRACE(reopen);
        // With reopening at resends, the port is reopened before the command goes out. Without it,
        // no link events occur. In both cases the request reaches unit 4.
        host.options.ReopenPortAtResendings = reopen;
        drive.requests.clear();
        host.linkEvents.clear();
        Send(407);
        EXPECT_EQ(drive.requests, std::vector<std::string>{"unit 4 fc 15 address 99 count 4"});
        const std::vector<std::string> reopened{"port Com1", "open"};
        EXPECT_EQ(host.linkEvents, reopen ? reopened : std::vector<std::string>{});
    }
}

TEST_F(PanelCommandsTest, UnitOnAnotherTcpAddressGetsItsOwnLink) {
    for (int k = 1; k <= 4; ++k) {
        host.channels[k].Link = comm::LinkKind::TcpIp;
        host.channels[k].IpAddress = "127.0.0.1";
    }
    // Every channel points at the same TCP address, so selecting unit 3 only changes the slave
    // address and the link is kept.
    sequencer.OpenChannelPort('1');
    host.linkEvents.clear();
    sequencer.SelectUnitLink(3, true);
    EXPECT_EQ(master.SlaveAddress(), 3);
    EXPECT_TRUE(host.linkEvents.empty());
    // A different address for unit 3 forces a new link on that unit's port.
    host.channels[3].IpAddress = "127.0.0.2";
    sequencer.SelectUnitLink(3, true);
    EXPECT_EQ(host.linkEvents, (std::vector<std::string>{"port Com1", "open"}));
    EXPECT_EQ(master.SlaveAddress(), 3);
    // Closes the port that was opened explicitly above.
    sequencer.ClosePort();
}

TEST_F(PanelCommandsTest, CommandDuringARecordingHandsBackToTheRecorder) {
    Identify(1, {{"30001", " "}}, "30001", "1");
    drive.units[1].inputs = {{0, 4}};
    StartRecording();
    RunSamples(1);
    // With armTimer false the command waits for the recorder's ticks instead of starting its own
    // timer.
    sequencer.StartJob({.command = 9, .armTimer = false});
    RunSamples(3);
    StopRecording();
    Settle();
    // After the command's four coil writes, the pending command has gone back to recording. The
    // input-register reads (fc 4) around it show that sampling went on.
    EXPECT_EQ(sequencer.State().PendingCommand, comm::kRecord);
    EXPECT_EQ(drive.writes.size(), 4u);
    int reads = 0;
    for (const auto& r : drive.requests)
        reads += r.find("fc 4") != std::string::npos;
    EXPECT_GE(reads, 3);
}

TEST_F(PanelCommandsTest, CommandSetDuringAnotherCommandsWaitIsSentAndTheRecordingGoesOn) {
    Identify(1, {{"30001", " "}}, "30001", "1");
    drive.units[1].inputs = {{0, 4}};
    host.referenceFields[1] = "10";
    // FORWARD is pressed while the reference write waits for its answer; the tick tests the
    // forward codes before the reference codes, so only a re-armed timer sends it.
    drive.onRequest = [&](int) {
        // This hook runs on every request the drive receives. The reference write (fc 16) is where
        // the forward command is started.
        if (drive.requests.back().find("fc 16") != std::string::npos)
            sequencer.StartJob({.command = 7, .armTimer = false});
    };
    StartRecording();
    RunSamples(1);
    sequencer.StartJob({.command = 12, .armTimer = false});
    RunSamples(3);
    StopRecording();
    Settle();
    // The reference 10 becomes 10 × 5000 / 100 = 500. It is written first, and the forward coils
    // follow it.
    const std::vector<std::string> writes = {"unit 1 holding 1 500", "unit 1 coil 99 1",
                                             "unit 1 coil 100 1", "unit 1 coil 101 0",
                                             "unit 1 coil 102 0"};
    EXPECT_EQ(drive.writes, writes);
    // Three or more plots show that the recording kept going after both commands.
    EXPECT_GE(host.plots, 3);
}

TEST_F(PanelCommandsTest, ConnectedUnitsRequestsGoBackToUnitOneAfterAnotherUnitsCommand) {
    // A family of channel 1's connected unit that reads one input register.
    struct Import : comm::CommandFamily {
        comm::Sequencer& s;
        explicit Import(comm::Sequencer& sequencer) : s(sequencer) {}
        bool Handles(int code) const override { return code == comm::kImport; }
        bool SendRequest(int) override { return s.ReadByReference(30001, 1); }
        void HandleReply(int, const comm::ResultValues&) override {}
    } import(sequencer);
    // Registering the family lets the sequencer send kImport jobs.
    sequencer.AddFamily(import);
    Send(307);
    Send(comm::kImport);
    // Unit 3's forward command is followed by the import read, which goes to unit 1 at address 0
    // (30001 made zero-based).
    const std::vector<std::string> expected = {"unit 3 fc 15 address 99 count 4",
                                               "unit 1 fc 4 address 0 count 1"};
    EXPECT_EQ(drive.requests, expected);
}

}  // namespace
