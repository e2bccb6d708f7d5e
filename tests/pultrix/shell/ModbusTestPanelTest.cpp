// The Modbus test panel: every request kind against the simulated drive over loopback TCP (real
// clock), the value parsing and its refusals, the refusal while another request is awaited, and
// the auto-send timer on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "platform/gfx/Color.h"
#include "platform/runtime/ManualLoop.h"
#include "platform/runtime/ScriptedInteraction.h"
#include "pultrix/comm/TestPanelValues.h"
#include "pultrix/shell/ModbusTestPanel.h"
#include "tests/pultrix/comm/FakeSequencerHost.h"
#include "tests/pultrix/comm/PtyPair.h"
#include "tools/drivesim/DriveServer.h"

namespace {

using pultrix::TFormTest;

// The sequencer's host with the panel's hooks, as the program connects them.
struct PanelHost : FakeSequencerHost {
    // panel must be set before any link event or format query, since each override below calls it
    // without a check.
    TFormTest* panel = nullptr;
    // The base handler runs first, then the panel enables or disables its controls for the new
    // link state.
    void LinkOpened() override {
        FakeSequencerHost::LinkOpened();
        panel->LinkChanged(true);
    }
    void LinkClosed() override {
        FakeSequencerHost::LinkClosed();
        panel->LinkChanged(false);
    }
    // The sequencer asks the host for the format of read values, and the host answers with the
    // panel's choice.
    std::string OutputFormat() const override { return panel->OutputFormatText(); }
};

TEST(TestPanelValues, ParsesStrictListsAndRefusesTheRest) {
    struct Case {
        const char* text;
        int count;
        std::vector<std::uint16_t> values;  // empty: refused
    };
    // Values may be split by blanks, ';', ':' or '.', and the list must hold exactly count decimal
    // numbers from 0 to 65535.
    const Case cases[] = {
        {"7", 1, {7}},
        {"1 2;3:4.5", 5, {1, 2, 3, 4, 5}},
        {"  65535 0 ", 2, {65535, 0}},
        {"", 1, {}},
        {"1 2", 1, {}},        // more than the count
        {"1", 2, {}},          // fewer
        {"1;;2", 2, {}},       // an empty item
        {"1  2", 2, {1, 2}},   // a run of blanks separates once
        {"1 ; 2", 2, {1, 2}},  // so does a separator with blanks around it
        {"1;2;", 2, {1, 2}},   // one after the last value closes it
        {"5  junk", 1, {}},    // more than the count, whatever follows
        {"1;2;;3", 2, {}},     // an empty item beyond the count
        {";1", 1, {}},         // an empty first item
        {"65536", 1, {}},      // above 16 bits
        {"-1", 1, {}},
        {"0x10", 1, {}},
        {"1,5", 1, {}},
        {"abc", 1, {}},
        {"000001", 1, {}},  // more digits than a 16-bit number has
    };
    for (const Case& c : cases) {
        // Every slot starts at 9 so the checks can see which slots the parser wrote.
        comm::WriteValueArray values{};
        values.fill(9);
        const txt::Refusable<comm::WriteValueArray> parsed =
            comm::ParseInputValues(c.text, c.count, values);
        SCOPED_TRACE(std::string("'") + c.text + "'");
        // A refusal leaves the passed array as it was; a success returns an array whose slots past
        // count still hold 9, so only count slots are written.
        if (c.values.empty()) {
            ASSERT_FALSE(parsed);
            EXPECT_FALSE(parsed.Why().reason.empty());
            EXPECT_EQ(values[0], 9);  // left as it was
        } else {
            ASSERT_TRUE(parsed) << parsed.Why().reason;
            for (std::size_t i = 0; i < c.values.size(); ++i)
                EXPECT_EQ((*parsed)[i], c.values[i]) << i;
            EXPECT_EQ((*parsed)[c.values.size()], 9);
        }
    }
}

// The refusals name what is wrong: an empty value by its number, more values than the count.
TEST(TestPanelValues, RefusalsNameTheEmptyValueAndTheCount) {
    const struct {
        const char* text;
        int count;
        const char* reason;
    } cases[] = {
        {"1;2;;3", 2, "Value 3 is empty: two separators stand together"},
        {"1 .: 2", 2, "Value 2 is empty: two separators stand together"},
        {"5  junk", 1, "More than 1 value(s) given"},
        {"1  2", 1, "More than 1 value(s) given"},
        {"1 2 3", 2, "More than 2 value(s) given"},
        {"1", 2, "2 value(s) needed, separated by ';', ':', '.' or blanks"},
    };
    for (const auto& c : cases) {
        const txt::Refusable<comm::WriteValueArray> parsed =
            comm::ParseInputValues(c.text, c.count, comm::WriteValueArray{});
        ASSERT_FALSE(parsed) << c.text;
        EXPECT_EQ(parsed.Why().reason, c.reason) << c.text;
    }
}

TEST(TestPanelValues, CoilStatesPackLowestFirst) {
    comm::WriteValueArray values{};
    values[0] = 1;
    values[2] = 5;
    // Any nonzero value sets its coil's bit, lowest coil in bit 0 of the first byte: values[0]=1
    // and values[2]=5 give binary 101, 0x05.
    EXPECT_EQ(comm::PackCoilStates(values, 3), (std::array<std::uint8_t, 4>{0x05, 0, 0, 0}));
    values[9] = 1;
    values[31] = 2;
    // With a count of 9 only values[0] to values[8] take part, so values[9] and values[31] leave
    // the bytes unchanged.
    EXPECT_EQ(comm::PackCoilStates(values, 9), (std::array<std::uint8_t, 4>{0x05, 0, 0, 0}));
    // With 32 coils, values[9] sets bit 1 of byte 1 (0x02) and values[31] sets bit 7 of byte 3
    // (0x80).
    EXPECT_EQ(comm::PackCoilStates(values, 32), (std::array<std::uint8_t, 4>{0x05, 0x02, 0, 0x80}));
}

// Coils 0, 2 and 3 are on, input registers 0 and 1 hold 500 and 65535, and holding registers 0 to
// 4 hold 0x41 to 0x45; every other address up to 31 in these three tables reads 0.
drivesim::RegisterMap PanelDriveMap() {
    drivesim::RegisterMap map;
    map.DefineRange(drivesim::Table::Coils, 0, 32, 0);
    map.Set(drivesim::Table::Coils, 0, 1);
    map.Set(drivesim::Table::Coils, 2, 1);
    map.Set(drivesim::Table::Coils, 3, 1);
    map.DefineRange(drivesim::Table::InputRegisters, 0, 32, 0);
    map.Set(drivesim::Table::InputRegisters, 0, 500);
    map.Set(drivesim::Table::InputRegisters, 1, 65535);
    map.DefineRange(drivesim::Table::HoldingRegisters, 0, 32, 0);
    for (std::uint16_t a = 0; a < 5; ++a)
        map.Set(drivesim::Table::HoldingRegisters, a, static_cast<std::uint16_t>(0x41 + a));
    return map;
}

class ModbusTestPanelDrive : public ::testing::Test {
  protected:
    void SetUp() override {
        rt::SetApplication(&loop);
        rt::SetUserInteraction(&dialogs);
        host.sequencer = &sequencer;
        host.panel = &panel;
        comm::ChannelLink& channel = host.channels[1];
        channel.UnitAddress = 1;
        channel.IpAddress = "127.0.0.1";
        channel.Link = comm::LinkKind::TcpIp;
        // Port 0 lets the server choose a free port, which the link is then told to use before the
        // channel opens.
        const int tcpPort = server.ListenTcp("127.0.0.1", 0);
        ASSERT_GT(tcpPort, 0);
        link.Port = tcpPort;
        server.Start();
        // The channel opens only after the server is started, so the TCP connection succeeds and
        // the link is active.
        sequencer.OpenChannelPort('1');
        ASSERT_TRUE(link.IsActive());
    }
    void TearDown() override {
        // The port closes before the server stops, and the global loop and dialogs are removed
        // last so no later test sees them.
        sequencer.ClosePort();
        server.Stop();
        rt::SetUserInteraction(nullptr);
        rt::SetApplication(nullptr);
    }
    std::uint16_t Value(drivesim::Table table, std::uint16_t address) {
        std::uint16_t value = 0;
        // The drive's map is read only inside WithMap's callback, which hands the map to the
        // lambda.
        server.WithMap([&](drivesim::RegisterMap& map) { value = map.Value(table, address); });
        return value;
    }
    TFormTest::RequestRow& Row(TFormTest::Request request) { return panel.Row(request); }

    rt::ManualLoop loop{rt::ManualLoop::Clock::Real};
    rt::ScriptedInteraction dialogs;
    drivesim::DriveServer server{PanelDriveMap(), 1};
    modbuslink::SerialPort port;
    modbuslink::TcpLink link{loop};
    modbuslink::ModbusMaster master{loop};
    PanelHost host;
    // Built from the host, port, link, master and loop declared above it; the panel below needs
    // the sequencer, so this declaration order must stay.
    comm::Sequencer sequencer{host, host, port, link, master, loop};
    TFormTest panel{sequencer};
};

TEST_F(ModbusTestPanelDrive, EveryRequestKindReachesTheDrive) {
    ASSERT_TRUE(Row(TFormTest::kRead03).Button.Enabled());

    Row(TFormTest::kRead01).Count.SetValue(5);
    // Five coils from address 0 read 1, 0, 1, 1, 0 from the map, shown in hex.
    panel.Read0xClick();
    EXPECT_EQ(Row(TFormTest::kRead01).Values.Text(), "0x0001,0x0000,0x0001,0x0001,0x0000");

    // References are one-based: coil reference 2 writes coil 1, and holding-register reference
    // 40008 further down writes address 7.
    Row(TFormTest::kWrite05).Reference.SetText("2");
    Row(TFormTest::kWrite05).Values.SetText("1");
    panel.Write0xClick();
    EXPECT_EQ(Value(drivesim::Table::Coils, 1), 1);

    Row(TFormTest::kWrite15).Reference.SetText("5");
    Row(TFormTest::kWrite15).Count.SetValue(3);
    Row(TFormTest::kWrite15).Values.SetText("1 0 5");
    // Values 1, 0, 5 set coils 4, 5 and 6 to on, off, on, since any nonzero value counts as on.
    panel.Write0x_15Click();
    EXPECT_EQ(Value(drivesim::Table::Coils, 4), 1);
    EXPECT_EQ(Value(drivesim::Table::Coils, 5), 0);
    EXPECT_EQ(Value(drivesim::Table::Coils, 6), 1);
    // Function 15, address 4, three coils, one data byte 0x05, after the TCP header.
    EXPECT_EQ(sequencer.Monitor().TransmitMessage.substr(14),
              "0F00040003010"
              "5");

    // Item 0 shows decimal, item 1 hex, item 2 characters, so 0x41 to 0x45 read as "A" to "E".
    panel.OutputFormat.SetItemIndex(0);
    Row(TFormTest::kRead04).Count.SetValue(2);
    panel.Read3xClick();
    EXPECT_EQ(Row(TFormTest::kRead04).Values.Text(), "500,65535");

    panel.OutputFormat.SetItemIndex(1);
    Row(TFormTest::kRead03).Count.SetValue(5);
    panel.Read4xClick();
    EXPECT_EQ(Row(TFormTest::kRead03).Values.Text(), "0x0041,0x0042,0x0043,0x0044,0x0045");
    panel.OutputFormat.SetItemIndex(2);
    panel.Read4xClick();
    EXPECT_EQ(Row(TFormTest::kRead03).Values.Text(), "A,B,C,D,E");

    Row(TFormTest::kWrite06).Reference.SetText("40008");
    Row(TFormTest::kWrite06).Values.SetText("1234");
    panel.Write4xClick();
    EXPECT_EQ(Value(drivesim::Table::HoldingRegisters, 7), 1234);

    Row(TFormTest::kWrite16).Reference.SetText("40011");
    Row(TFormTest::kWrite16).Count.SetValue(3);
    Row(TFormTest::kWrite16).Values.SetText("7;8;9");
    panel.Write4x_16Click();
    EXPECT_EQ(Value(drivesim::Table::HoldingRegisters, 10), 7);
    EXPECT_EQ(Value(drivesim::Table::HoldingRegisters, 12), 9);

    panel.OutputFormat.SetItemIndex(0);
    Row(TFormTest::kRead03).Reference.SetText("40011");
    Row(TFormTest::kRead03).Count.SetValue(2);
    Row(TFormTest::kWrite16).Reference.SetText("40021");
    Row(TFormTest::kWrite16).Count.SetValue(2);
    Row(TFormTest::kWrite16).Values.SetText("5 6");
    // The combined request reads 40011 and 40012, written just before as 7 and 8, and writes 5 and
    // 6 to addresses 20 and 21.
    panel.ReadAndWriteBtnClick();
    EXPECT_EQ(Row(TFormTest::kRead03).Values.Text(), "7,8");
    EXPECT_EQ(Value(drivesim::Table::HoldingRegisters, 20), 5);
    EXPECT_EQ(Value(drivesim::Table::HoldingRegisters, 21), 6);
    // After a successful combined request the write field takes the same colour as the read field.
    EXPECT_EQ(Row(TFormTest::kWrite16).Values.Color(), Row(TFormTest::kRead03).Values.Color());
    EXPECT_TRUE(dialogs.MessageTexts().empty());
}

TEST_F(ModbusTestPanelDrive, AFailedReadSaysSoInRedAndTheReadWriteFieldFollows) {
    // Reference 40100 is address 99, outside the 32 holding registers the drive defines.
    Row(TFormTest::kRead03).Reference.SetText("40100");  // not served: an exception reply
    Row(TFormTest::kWrite16).Values.SetText("1");
    panel.ReadAndWriteBtnClick();
    EXPECT_EQ(Row(TFormTest::kRead03).Values.Text(), "Command Failed!");
    EXPECT_EQ(Row(TFormTest::kRead03).Values.Color(), gfx::clRed);
    // Both fields turn red on the failed combined request; a later good read restores clWindow.
    EXPECT_EQ(Row(TFormTest::kWrite16).Values.Color(), gfx::clRed);
    Row(TFormTest::kRead03).Reference.SetText("40001");
    panel.Read4xClick();
    EXPECT_EQ(Row(TFormTest::kRead03).Values.Color(), gfx::clWindow);
}

TEST_F(ModbusTestPanelDrive, ValueErrorsSendNothingAndSayWhy) {
    const unsigned before = server.RequestsSeen();
    Row(TFormTest::kWrite16).Count.SetValue(2);
    // The Write16 count is 2, so "" and "1" are too few, "1 2 3" too many, 70000 exceeds 16 bits
    // and "x" is no number; each text is pressed on two buttons, and the combined one refuses
    // before even its read is sent.
    for (const char* text : {"", "1", "1 2 3", "1 70000", "1 x"}) {
        Row(TFormTest::kWrite16).Values.SetText(text);
        panel.Write4x_16Click();
        panel.ReadAndWriteBtnClick();
    }
    Row(TFormTest::kWrite06).Values.SetText("-3");
    panel.Write4xClick();
    Row(TFormTest::kWrite05).Values.SetText("");
    panel.Write0xClick();
    Row(TFormTest::kWrite15).Values.SetText("1;2");
    panel.Write0x_15Click();
    EXPECT_EQ(server.RequestsSeen(), before);
    // Five texts times two buttons plus three single presses give 13 messages, while the drive saw
    // no new request.
    EXPECT_EQ(dialogs.MessageTexts().size(), 13u);
    for (const std::string& message : dialogs.MessageTexts())
        EXPECT_EQ(message.rfind("Nothing was sent: ", 0), 0u) << message;
    // Holding register 0 still holds its start value 0x41.
    EXPECT_EQ(Value(drivesim::Table::HoldingRegisters, 0), 0x41);
}

// Values typed with doubled separators reach the drive whole or not at all: nothing is sent for
// a list the panel refuses, and a run of blanks separates once.
TEST_F(ModbusTestPanelDrive, DoubledSeparatorsSendAllValuesOrNone) {
    const unsigned before = server.RequestsSeen();
    Row(TFormTest::kWrite06).Reference.SetText("40002");
    // This row takes one value, so both "5  junk" and "1  2" are more than one.
    Row(TFormTest::kWrite06).Values.SetText("5  junk");
    panel.Write4xClick();
    Row(TFormTest::kWrite06).Values.SetText("1  2");
    panel.Write4xClick();
    Row(TFormTest::kWrite16).Reference.SetText("40003");
    Row(TFormTest::kWrite16).Count.SetValue(2);
    Row(TFormTest::kWrite16).Values.SetText("1;2;;3");
    panel.Write4x_16Click();
    EXPECT_EQ(server.RequestsSeen(), before);  // 0 registers written
    EXPECT_EQ(dialogs.MessageTexts(),
              (std::vector<std::string>{
                  "Nothing was sent: More than 1 value(s) given.",
                  "Nothing was sent: More than 1 value(s) given.",
                  "Nothing was sent: Value 3 is empty: two separators stand together."}));
    // Registers 1 and 2 keep their start values 0x42 and 0x43, so none of the three refused lists
    // was partly written.
    EXPECT_EQ(Value(drivesim::Table::HoldingRegisters, 1), 0x42);
    EXPECT_EQ(Value(drivesim::Table::HoldingRegisters, 2), 0x43);

    Row(TFormTest::kWrite16).Values.SetText("11  12");
    panel.Write4x_16Click();
    // The double blank in "11  12" separates once, so two values go out in one request to
    // addresses 2 and 3.
    EXPECT_EQ(server.RequestsSeen(), before + 1);
    EXPECT_EQ(Value(drivesim::Table::HoldingRegisters, 2), 11);
    EXPECT_EQ(Value(drivesim::Table::HoldingRegisters, 3), 12);
}

TEST_F(ModbusTestPanelDrive, RefusedWhileAnotherRequestIsAwaited) {
    const unsigned before = server.RequestsSeen();
    bool ran = false;
    // A request of the sequencer is in flight while the panel's buttons are pressed.
    ASSERT_TRUE(sequencer.RunDirectRequest([&] {
        // A read is sent and still awaited while the panel's buttons are pressed and a nested
        // direct request is tried.
        master.ReadHoldingRegisters(40001, 1);
        panel.Read4xClick();
        panel.Write4xClick();
        // A second direct request is refused while one runs, and its callback never runs.
        EXPECT_FALSE(sequencer.RunDirectRequest([&] { ran = true; }));
        // Waiting here takes the reply of the one read before the outer request ends.
        sequencer.WaitForReply(nullptr, 0, false);
    }));
    EXPECT_FALSE(ran);
    // Only the sequencer's own read reached the drive; the panel's two presses sent nothing and
    // left the read field empty.
    EXPECT_EQ(server.RequestsSeen(), before + 1);
    EXPECT_EQ(Row(TFormTest::kRead03).Values.Text(), "");
    // A panel request makes the sequencer's own calls wait: a direct call re-arms the timer.
    sequencer.StopSendTimer();
    // The job is queued with the timer off, so only the direct call that follows can arm it.
    sequencer.StartJob({.command = 9, .armTimer = false});  // a control-panel stop, if it ran
    // Inside a direct request SendCurrentRequest sends nothing to the drive but arms TimerSend, as
    // the two checks after it show.
    ASSERT_TRUE(sequencer.RunDirectRequest([&] { sequencer.SendCurrentRequest(); }));
    EXPECT_TRUE(sequencer.TimerSend().Enabled());
    EXPECT_EQ(server.RequestsSeen(), before + 1);
    sequencer.StopSendTimer();
}

TEST_F(ModbusTestPanelDrive, CrcErrorTickHasNoEffectOnTcp) {
    // Modbus TCP frames carry no CRC, so the read still succeeds while the master's flag is set.
    panel.CRC_Error.SetChecked(true);
    EXPECT_TRUE(master.CrcErrorTest());
    panel.Read4xClick();
    EXPECT_EQ(Row(TFormTest::kRead03).Values.Text(), "0x0041");
    panel.CRC_Error.SetChecked(false);
    EXPECT_FALSE(master.CrcErrorTest());
}

// On a serial line the CRC-error test makes a correct drive stay silent; opening the link again
// clears the master's flag while the box keeps its tick.
TEST(ModbusTestPanelRtu, CrcErrorTickMakesEveryRequestTimeOut) {
    rt::ManualLoop loop{rt::ManualLoop::Clock::Real};
    rt::SetApplication(&loop);
    PtyPair pty;
    drivesim::DriveServer server{PanelDriveMap(), 1};
    // The drive serves RTU on the pseudo-terminal's master side, while the port opener below gives
    // the serial port the other end whatever port name it is asked for.
    ASSERT_TRUE(server.ListenRtuOnDescriptor(pty.Master()));
    server.Start();
    modbuslink::SerialPort port;
    port.SetDeviceOpener(
        [&pty](const std::string&) { return os::OpenTermiosDevice(pty.DevicePath()); });
    modbuslink::TcpLink link{loop};
    modbuslink::ModbusMaster master{loop};
    PanelHost host;
    comm::Sequencer sequencer{host, host, port, link, master, loop};
    TFormTest panel{sequencer};
    // The panel and sequencer are linked to the host before the port opens, as PanelHost's
    // overrides need the panel.
    host.sequencer = &sequencer;
    host.panel = &panel;
    comm::ChannelLink& channel = host.channels[1];
    channel.UnitAddress = 1;
    channel.PortName = "Com1";
    channel.BaudRate = "19200";
    channel.LineFormat = "N,8,1";
    sequencer.OpenChannelPort('1');
    ui::TEdit& shown = panel.Row(TFormTest::kRead03).Values;

    panel.Read4xClick();
    EXPECT_EQ(shown.Text(), "0x0041");
    panel.CRC_Error.SetChecked(true);
    const unsigned seen = server.RequestsSeen();
    panel.Read4xClick();
    // With the tick on, the drive counts no request for the damaged frame, and the read ends as
    // "Time Out".
    EXPECT_EQ(shown.Text(), "Time Out");
    EXPECT_EQ(server.RequestsSeen(), seen);  // the drive took the frame for a damaged one

    // Opening the port again clears the master's flag but not the box's tick, so the next read
    // succeeds though the box is still ticked.
    sequencer.OpenChannelPort('1');
    EXPECT_FALSE(master.CrcErrorTest());
    EXPECT_TRUE(panel.CRC_Error.Checked());
    panel.Read4xClick();
    EXPECT_EQ(shown.Text(), "0x0041");

    sequencer.ClosePort();
    server.Stop();
    rt::SetApplication(nullptr);
}

// The auto-send timer on the virtual clock, without a drive: nothing answers, so each request
// times out within the tick and says so in its own field.
class ModbusTestPanelAutoSend : public ::testing::Test {
  protected:
    // The master is attached to a port that is never opened, and the panel is told the link is
    // open so its buttons and timer work.
    void SetUp() override {
        rt::SetApplication(&loop);
        host.sequencer = &sequencer;
        host.panel = &panel;
        master.Attach(&port);
        panel.LinkChanged(true);
    }
    void TearDown() override { rt::SetApplication(nullptr); }

    // The default ManualLoop, unlike the real clock above, moves time only through loop.Advance.
    rt::ManualLoop loop;
    modbuslink::SerialPort port;
    modbuslink::TcpLink link{loop};
    modbuslink::ModbusMaster master{loop};
    PanelHost host;
    comm::Sequencer sequencer{host, host, port, link, master, loop};
    TFormTest panel{sequencer};
};

TEST_F(ModbusTestPanelAutoSend, RepeatsTheChosenRequestWithATimeOutInsideTheInterval) {
    // The chosen request is set before auto-send is ticked; the timer and interval field stay off
    // until AutoSendChk is checked.
    panel.AutoSendChoice[TFormTest::kRead04]->SetChecked(true);
    EXPECT_FALSE(panel.AutoSendTimer.Enabled());
    EXPECT_FALSE(panel.AutoSendTime.Enabled());
    panel.AutoSendChk.SetChecked(true);
    EXPECT_TRUE(panel.AutoSendTimer.Enabled());
    EXPECT_TRUE(panel.AutoSendTime.Enabled());
    EXPECT_TRUE(panel.AutoSendChoice[0]->Enabled());

    struct Case {
        int typed;
        int interval;
        std::int32_t timeOut;
        bool red;
    };
    // Each case gives the typed interval, the interval accepted, the master's time-out after one
    // tick and whether the field turns red; typed 20 is raised to 50 in red, and the time-outs
    // expected are 20 below the interval but at most 300 (100 gives 80, 50 gives 30, 320 and 1000
    // give 300).
    for (const Case& c : {Case{100, 100, 80, false}, Case{1000, 1000, 300, false},
                          Case{320, 320, 300, false}, Case{20, 50, 30, true}}) {
        SCOPED_TRACE(c.typed);
        panel.AutoSendTime.UserSetValue(c.typed);
        panel.AutoSendTime.UserKeyDown(ui::keys::Return);  // the entry is complete
        EXPECT_EQ(panel.AutoSendTime.Value(), c.interval);
        EXPECT_EQ(panel.AutoSendTimer.Interval(), static_cast<unsigned>(c.interval));
        EXPECT_EQ(panel.AutoSendTime.Color() == gfx::clRed, c.red);
        // The field is cleared so "Time Out" can only come from the tick that follows.
        panel.Row(TFormTest::kRead04).Values.SetText("");
        loop.Advance(c.interval);
        EXPECT_EQ(master.TimeOut(), c.timeOut);
        EXPECT_EQ(panel.Row(TFormTest::kRead04).Values.Text(), "Time Out");
        // Only the chosen Read04 row is sent; the other rows stay empty.
        EXPECT_EQ(panel.Row(TFormTest::kRead03).Values.Text(), "");
        EXPECT_EQ(panel.Row(TFormTest::kRead01).Values.Text(), "");
    }

    // Closing the link stops auto-sending; opening it again resumes it, the box being ticked.
    panel.LinkChanged(false);
    EXPECT_FALSE(panel.AutoSendTimer.Enabled());
    EXPECT_FALSE(panel.Row(TFormTest::kRead04).Button.Enabled());
    panel.LinkChanged(true);
    EXPECT_TRUE(panel.AutoSendTimer.Enabled());
    panel.AutoSendChk.SetChecked(false);
    EXPECT_FALSE(panel.AutoSendTimer.Enabled());
    EXPECT_FALSE(panel.AutoSendChoice[0]->Enabled());
}

// In the program the panel follows the link the sequencer opens and closes, and its output format
// is the one the sequencer shows read values in.
class ProgramTestPanel : public shelltest::ShellFixture {};

TEST_F(ProgramTestPanel, FollowsTheProgramsLinkAndGivesItsOutputFormat) {
    // The program is built without Start(), leaving the test panel hidden and its buttons off
    // until the host reports a link.
    program = std::make_unique<pultrix::PultrixProgram>(loop);
    pultrix::TFormTest& panel = program->FormTest;
    EXPECT_FALSE(panel.Visible());
    EXPECT_FALSE(panel.Row(TFormTest::kRead03).Button.Enabled());
    EXPECT_FALSE(panel.AutoSendChk.Enabled());
    program->Host.LinkOpened();
    EXPECT_TRUE(panel.Row(TFormTest::kRead03).Button.Enabled());
    EXPECT_TRUE(panel.AutoSendChk.Enabled());
    // The host's output format follows the panel: "hex" as the panel starts, "dec" after choosing
    // item 0.
    EXPECT_EQ(program->Host.OutputFormat(), "hex");
    panel.OutputFormat.SetItemIndex(0);
    EXPECT_EQ(program->Host.OutputFormat(), "dec");
    program->Host.LinkClosed();
    // Closing the link disables the buttons again, the read/write row's included.
    EXPECT_FALSE(panel.Row(TFormTest::kReadWrite23).Button.Enabled());
}

}  // namespace
