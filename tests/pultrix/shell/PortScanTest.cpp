// The port scan against port names mapped to pseudo-terminals, and the port name list's
// selection.

#include "ChannelSetupFixture.h"

namespace {

using shelltest::MappedPorts;
using Names = std::vector<std::string>;

// Row(k) is channel k's setup row. As these tests read it, only Com1 and Com2 open at start-up,
// and `ports` holds the pseudo-terminals behind them.
class PortScanTest : public shelltest::ChannelSetupFixture {};

TEST_F(PortScanTest, StartUpListsThePortsThatOpenOnEveryChannel) {
    auto& p = Start();
    // Each of channels 1 to 4 gets the same scanned list, and no channel is given a port of its
    // own.
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(Row(k).Port.Items(), (Names{"Com1", "Com2"})) << k;
        EXPECT_TRUE(Row(k).Port.Text().empty());
    }
    EXPECT_EQ(p.FormTest.TestPort.Text(), "Com99");
    EXPECT_FALSE(p.FormMain.Port.IsOpen());  // no port stays held after a scan
}

TEST_F(PortScanTest, DropDownRescansOnlyThatChannel) {
    auto& p = Start();
    PtyPair extra;
    // Com30 is mapped only after start-up, so only a rescan can list it.
    MappedPorts::Remap(30, extra.DevicePath());
    Row(1).Port.UserSelect(0);
    // Dropping down channel 3 rescans only that list. Channel 1's list and its chosen Com1 stay as
    // they were.
    Row(3).Port.UserDropDown();
    EXPECT_EQ(Row(3).Port.Items(), (Names{"Com1", "Com2", "Com30"}));
    EXPECT_EQ(Row(1).Port.Items(), (Names{"Com1", "Com2"}));
    EXPECT_EQ(Row(1).Port.Text(), "Com1");

    // A name the port table does not map and that has no device of its own is not listed.
    {
        // Deleting Com30's entry from the port table leaves a name with no device, so the next
        // scan of channel 3 drops it.
        os::TRegistry registry(os::HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(registry.OpenKey(os::kPortTableKey, true));
        registry.DeleteValue("Com30");
    }
    p.FormSet.ScanPorts('3');
    EXPECT_EQ(Row(3).Port.Items(), (Names{"Com1", "Com2"}));
}

TEST_F(PortScanTest, WithoutScanningEveryListOffersCom1ToCom99) {
    auto& p = Start();
    p.FormSet.AdCBPortScan.SetChecked(false);
    p.FormTest.TestPort.SetItemIndex(4);
    // With scanning unticked, '0' rebuilds all four lists as Com1 to Com99 without trying any
    // port, so the test port keeps item index 4, which is Com5.
    p.FormSet.ScanPorts('0');
    for (int k = 1; k <= 4; ++k) {
        ASSERT_EQ(Row(k).Port.Count(), 99);
        EXPECT_EQ(Row(k).Port.Item(0), "Com1");
        EXPECT_EQ(Row(k).Port.Item(98), "Com99");
    }
    EXPECT_EQ(p.FormTest.TestPort.Text(), "Com5");  // nothing was tried
}

TEST_F(PortScanTest, AnOpenLinkKeepsItsPort) {
    auto& p = Start();
    Row(1).Port.UserSelect(1);
    Row(1).Activate.UserClick();
    // The link is opened by hand on Com2 with slave address 9, so the drop-downs below must leave
    // both the port and the master untouched.
    ASSERT_TRUE(p.FormMain.Port.Open("Com2", "9600,N,8,2"));
    p.FormMain.Master.SetSlaveAddress(9);

    Row(2).Port.UserDropDown();
    EXPECT_TRUE(p.FormMain.Port.IsOpen());
    EXPECT_EQ(Row(2).Port.Items(), (Names{"Com1", "Com2"}));
    EXPECT_EQ(p.FormMain.Master.SlaveAddress(), 9);

    // The active channel's own list is rebuilt and keeps its port name.
    Row(1).Port.UserDropDown();
    EXPECT_TRUE(p.FormMain.Port.IsOpen());
    EXPECT_EQ(Row(1).Port.Text(), "Com2");
    EXPECT_EQ(p.Host.Channel(1).PortName, "Com2");

    // The link still carries bytes.
    p.FormMain.Port.TransmitArea[0] = 0x5a;
    p.FormMain.Port.Write(1);
    std::uint8_t byte = 0;
    ASSERT_EQ(::read(ports->Pty(2).Master(), &byte, 1), 1);
    EXPECT_EQ(byte, 0x5a);
}

TEST_F(PortScanTest, ScanWithClosedLinkSetsTheMasterForChannel1) {
    auto& p = Start();
    // Channel 1's unit address is 17 and the timeout is set to 1000 first. A scan of channel 4
    // with the link closed must then set the master to address 17, timeout 300 and poll interval
    // 10.
    Row(1).UnitAddress.SetValue(17);
    ASSERT_TRUE(p.FormMain.Master.SetTimeOut(1000));
    Row(4).Port.UserDropDown();
    EXPECT_EQ(p.FormMain.Master.SlaveAddress(), 17);
    EXPECT_EQ(p.FormMain.Master.TimeOut(), 300);
    EXPECT_EQ(p.FormMain.Master.PollInterval(), 10);
}

TEST_F(PortScanTest, SelectMainPortMatchesExactNamesOnly) {
    auto& p = Start();
    struct Case {
        const char* port;
        const char* selected;
    };
    // Only the exact text "Com7" selects its item. A change of case, added spacing, a number past
    // 99 or an empty text all leave "Com99" selected.
    const Case cases[] = {{"Com7", "Com7"},
                          {"COM 1", "Com99"},
                          {"com7", "Com99"},
                          {"Com100", "Com99"},
                          {"", "Com99"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        p.FormTest.TestPort.SetItemIndex(0);
        Row(2).Port.SetText(c.port);
        p.FormSet.SelectMainPort('2');
        EXPECT_EQ(p.FormTest.TestPort.Text(), c.selected);
    }
}

TEST_F(PortScanTest, PortThatVanishedAfterTheScanEndsInNoConnection) {
    // A description file that names the register of the device code, so the connect tries it.
    WriteFile("general.csv", shelltest::ReadConnectFixture("general.csv"));
    auto& p = Start();
    p.FormSet.AdNumberAttempts.SetValue(2);
    Row(1).Port.UserSelect(0);
    // Com1's device disappears after it has been chosen, so the scan lists it but the connect
    // attempt cannot open it.
    MappedPorts::Remap(1, MappedPorts::MissingDevice(1));
    Row(1).Activate.UserClick();
    // Ten seconds of loop time cover both attempts. The connect then gives up with a single
    // message, unchecks Activate, re-enables the serial setting and leaves the send timer stopped.
    loop.Advance(10000);
    EXPECT_EQ(dialogs.MessageTexts(), (Names{"No connection!"}));
    EXPECT_FALSE(Row(1).Activate.Checked());
    EXPECT_TRUE(Row(1).Serial.Enabled());
    EXPECT_FALSE(p.FormMain.Port.IsOpen());
    EXPECT_FALSE(p.FormMain.Sequencer.TimerSend().Enabled());
}

}  // namespace
