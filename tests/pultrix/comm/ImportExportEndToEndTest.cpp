// The import after channel 1's connect, the export and its one-register fallback, against the
// simulated drive that the connect fixtures describe, over RTU on a pseudo-terminal, on the real
// clock.

#include <gtest/gtest.h>

#include "ConnectFixtureDrive.h"
#include "FakeSequencerHost.h"
#include "PtyPair.h"
#include "TransferHost.h"
#include "platform/runtime/ManualLoop.h"
#include "tools/drivesim/DriveServer.h"

namespace {

using drivesim::Table;

class ImportExportEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        rt::SetApplication(&loop);
        host.sequencer = &sequencer;
        host.transfer = &transfer;
        host.options.DelayMs = 5;
        host.options.NumberOfRetries = 6;
        comm::ChannelLink& channel = host.channels[1];
        channel.PortName = "Com1";
        channel.BaudRate = "19200";
        channel.LineFormat = "N,8,1";
        ASSERT_TRUE(server.ListenRtuOnDescriptor(pty.Master()));
        port.SetDeviceOpener(
            [this](const std::string&) { return os::OpenTermiosDevice(pty.DevicePath()); });
        server.Start();
    }
    void TearDown() override {
        sequencer.ClosePort();
        server.Stop();
        rt::SetApplication(nullptr);
    }
    void Settle() {
        ASSERT_TRUE(loop.PumpUntil(
            [&] { return !sequencer.TimerSend().Enabled() && !sequencer.Busy(); }, 60'000));
    }
    std::uint16_t Holding(int reference) {
        std::uint16_t value = 0;
        server.WithMap([&](drivesim::RegisterMap& map) {
            value =
                map.Value(Table::HoldingRegisters, static_cast<std::uint16_t>(reference - 40001));
        });
        return value;
    }
    const pultrix::ParameterTable& Table() const { return transfer.data.connected.table; }
    int Row(const std::string& menu) const { return Table().FindMenuRow(menu); }
    std::string Cell(const std::string& menu, int column) const {
        return Table().Cell(column, Row(menu));
    }
    // Changes a value of set column `set` (0 to 3) as a commit changes it: the text shown beside
    // its format value.
    void SetValue(pultrix::ParameterTable& table, const std::string& menu, int set,
                  const std::string& shown, const std::string& format) {
        table.SetCell(4 + set, Row(menu), shown);
        table.SetCell(8 + set, Row(menu), format);
    }
    std::vector<std::string> LogLinesWith(const std::string& text) const {
        std::vector<std::string> found;
        for (const auto& line : sequencer.Log().Lines())
            if (line.find(text) != std::string::npos)
                found.push_back(line);
        return found;
    }
    void ConnectWithImport() {
        host.Activate(1);
        Settle();
    }

    rt::ManualLoop loop{rt::ManualLoop::Clock::Real};
    PtyPair pty;
    drivesim::DriveServer server{commtest::ConnectFixtureDriveMap(), 1};
    modbuslink::SerialPort port;
    modbuslink::TcpLink link{loop};
    modbuslink::ModbusMaster master{loop};
    TransferHost host;
    comm::Sequencer sequencer{host, host, port, link, master, loop};
    FakeTransfer transfer{sequencer};
};

TEST_F(ImportExportEndToEnd, ConnectImportsEveryParameterOfEverySet) {
    ConnectWithImport();
    ASSERT_EQ(LogLinesWith("Import finished, 0 errors").size(), 1u)
        << sequencer.Log().Lines().back();
    // 1.01: gain 10 and one decimal (no type: read as "N" is); each set its own register.
    for (int set = 0; set < 4; ++set) {
        const std::uint16_t raw = Holding(40101 + 250 * set);
        EXPECT_EQ(Cell("1.01", 8 + set), std::to_string(raw)) << set;
        EXPECT_EQ(Cell("1.01", 4 + set), std::to_string(raw / 10) + "," + std::to_string(raw % 10))
            << set;
        // 1.03 sits at the "C"-coded 40103.
        EXPECT_EQ(Cell("1.03", 8 + set), std::to_string(Holding(40103 + 250 * set))) << set;
    }
    // 1.04 is a time of two registers; the last row, the input register 1.05, is read too.
    EXPECT_FALSE(Cell("1.04", 8).empty());
    EXPECT_NE(Cell("1.05", 4), "");
    EXPECT_EQ(transfer.view.progress.back(), 0);
}

TEST_F(ImportExportEndToEnd, ExportWritesTheChangedValuesInBothPasses) {
    ConnectWithImport();
    transfer.host.IncludeFactoryRows = [] { return true; };  // 1.03 is a factory parameter
    // Each value changed as a commit changes it: the shown text beside its format value.
    pultrix::ParameterTable& table = transfer.data.connected.table;
    SetValue(table, "1.01", 1, "7,7", "77");
    SetValue(table, "1.03", 0, "1234", "1234");
    SetValue(table, "1.03", 3, "2321", "2321");
    // 1.04 holds its two registers as one number: high word first.
    const std::uint16_t wideHighB = Holding(40110 + 250);
    const std::uint16_t wideLowB = Holding(40111 + 250);
    SetValue(table, "1.04", 0, "123456", "123456");
    ASSERT_TRUE(transfer.family.StartExport());
    EXPECT_FALSE(transfer.family.StartExport());  // refused while it runs
    Settle();
    EXPECT_EQ(LogLinesWith("Export finished, 0 errors").size(), 1u)
        << sequencer.Log().Lines().back();
    EXPECT_EQ(Holding(40101 + 250), 77);
    EXPECT_EQ(Holding(40103), 1234);
    EXPECT_EQ(Holding(40103 + 750), 2321);
    EXPECT_EQ(Holding(40110), 1);
    EXPECT_EQ(Holding(40111), 57920);
    // An unchanged wide value is written back as it was read.
    EXPECT_EQ(Holding(40110 + 250), wideHighB);
    EXPECT_EQ(Holding(40111 + 250), wideLowB);
    // A second import reads back what was written.
    host.Activate(1);
    Settle();
    EXPECT_EQ(Cell("1.01", 5), "7,7");
    EXPECT_EQ(Cell("1.03", 11), "2321");
    EXPECT_EQ(Cell("1.04", 8), "123456");
}

TEST_F(ImportExportEndToEnd, ARegisterRefusedInTheMiddleOfABlockLosesNoOther) {
    // The first single write's reply is taken for the late answer of a failed block write and
    // dropped, so the retries must outlast the switch (at six) by more than one.
    host.options.NumberOfRetries = 8;
    ConnectWithImport();
    // 1.01 to 1.03 (40101 to 40103) are written as one block.
    ASSERT_FALSE(transfer.data.connected.blockWrites.entries.empty());
    EXPECT_EQ(transfer.data.connected.blockWrites.entries[0], "0;0;0;0;0;40101;1.01;P;1;3");
    transfer.host.IncludeFactoryRows = [] { return true; };
    pultrix::ParameterTable& table = transfer.data.connected.table;
    SetValue(table, "1.01", 0, "5,5", "55");
    SetValue(table, "1.03", 0, "999", "999");
    const std::uint16_t refusedBefore = Holding(40102);
    // 40102 (1.02, set A) refuses writes: the block fails, then its registers are written one
    // at a time; 1.02 is given up and 1.03 behind it is written all the same.
    server.WithMap(
        [](drivesim::RegisterMap& map) { map.RefuseWrite(Table::HoldingRegisters, 101); });
    ASSERT_TRUE(transfer.family.StartExport());
    Settle();
    EXPECT_EQ(Holding(40101), 55);
    EXPECT_EQ(Holding(40102), refusedBefore);
    EXPECT_EQ(Holding(40103), 999);
    // Set A of 1.02 in the second pass: one line with the value sent, and the count says so.
    const auto failed = LogLinesWith("Error write menu: ");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_NE(failed[0].find("Error write menu: 1.02"), std::string::npos);
    EXPECT_NE(failed[0].find("Parameter set: A"), std::string::npos);
    EXPECT_EQ(LogLinesWith("Export finished, 1 errors").size(), 1u)
        << sequencer.Log().Lines().back();
}

TEST_F(ImportExportEndToEnd, TheBlockExportLeavesOutEachFactoryParameterAndWritesTheRest) {
    ConnectWithImport();
    pultrix::ParameterTable& table = transfer.data.connected.table;
    // The block 1.01 to 1.03 ends with the factory parameter 1.03.
    SetValue(table, "1.01", 0, "6,1", "61");
    SetValue(table, "1.02", 0, "Com", "2");
    SetValue(table, "1.03", 0, "999", "999");
    ASSERT_TRUE(transfer.family.StartExport());
    Settle();
    EXPECT_EQ(Holding(40101), 61);
    EXPECT_EQ(Holding(40102), 2);
    EXPECT_NE(Holding(40103), 999);
    EXPECT_EQ(LogLinesWith("Export finished, 0 errors").size(), 1u)
        << sequencer.Log().Lines().back();

    // Now the block begins with a factory parameter: 1.01 is one, 1.03 is not.
    auto& lines = transfer.data.connected.descriptions.lines;
    for (std::string& line : lines) {
        if (line.rfind("40101;1.01;", 0) == 0 || line.rfind("C50843;1.03;", 0) == 0) {
            std::vector<std::string> fields;
            std::size_t start = 0;
            for (std::size_t end; (end = line.find(';', start)) != std::string::npos;
                 start = end + 1)
                fields.push_back(line.substr(start, end - start));
            fields.push_back(line.substr(start));
            fields[14] = line.rfind("40101", 0) == 0 ? "Y" : "";  // physical column 15
            line.clear();
            for (std::size_t i = 0; i < fields.size(); ++i)
                line += (i ? ";" : "") + fields[i];
        }
    }
    SetValue(table, "1.01", 0, "6,2", "62");
    SetValue(table, "1.02", 0, "Keyboard", "1");
    ASSERT_TRUE(transfer.family.StartExport());
    Settle();
    EXPECT_EQ(Holding(40101), 61);
    EXPECT_EQ(Holding(40102), 1);
    EXPECT_EQ(Holding(40103), 999);
    EXPECT_EQ(LogLinesWith("Export finished, 0 errors").size(), 2u)
        << sequencer.Log().Lines().back();
}

TEST_F(ImportExportEndToEnd, OneByOneTheExportPassesFactoryRowsUnlessAsked) {
    ConnectWithImport();
    pultrix::ParameterTable& table = transfer.data.connected.table;
    SetValue(table, "1.01", 0, "6,1", "61");
    SetValue(table, "1.03", 0, "999", "999");  // a factory parameter
    transfer.host.SendInBlocks = [] { return false; };
    ASSERT_TRUE(transfer.family.StartExport());
    Settle();
    EXPECT_EQ(Holding(40101), 61);
    EXPECT_NE(Holding(40103), 999);
    EXPECT_TRUE(LogLinesWith("Error write menu: 1.03").empty());

    transfer.host.IncludeFactoryRows = [] { return true; };
    ASSERT_TRUE(transfer.family.StartExport());
    Settle();
    EXPECT_EQ(Holding(40103), 999);
}

TEST_F(ImportExportEndToEnd, ExportOfTheFileWritesTheFilesTable) {
    ConnectWithImport();
    transfer.data.file = transfer.data.connected;
    SetValue(transfer.data.file.table, "1.01", 0, "8,8", "88");
    SetValue(transfer.data.connected.table, "1.01", 0, "1,1", "11");
    transfer.view.source = pultrix::SourceChoice::File;
    ASSERT_TRUE(transfer.family.StartExport());
    Settle();
    EXPECT_EQ(Holding(40101), 88);
}

TEST_F(ImportExportEndToEnd, WithoutContinuingAnUnansweredImportGivesUp) {
    host.options.ContinueDespiteFault = false;
    host.options.NumberOfRetries = 1;
    host.options.ImportWhenConnect = false;
    ConnectWithImport();
    server.SetFault({drivesim::Fault::Kind::Silence, 0});
    ASSERT_TRUE(transfer.family.StartImport());
    Settle();
    EXPECT_EQ(host.messages, std::vector<std::string>{"No connection!"});
    EXPECT_EQ(host.resets, "1");
    EXPECT_TRUE(LogLinesWith("Import finished").empty());
    EXPECT_FALSE(transfer.family.Running());
}

TEST_F(ImportExportEndToEnd, SilentDriveMidImportSkipsAndCountsTheRest) {
    host.options.NumberOfRetries = 1;
    host.Activate(1);
    // Silence once the second row is reached.
    ASSERT_TRUE(loop.PumpUntil(
        [&] {
            return sequencer.State().PendingCommand == comm::kImport &&
                   sequencer.State().RequestRow >= 2;
        },
        20'000));
    server.SetFault({drivesim::Fault::Kind::Silence, 0});
    Settle();
    const auto errors = LogLinesWith("Error read menu: ");
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(LogLinesWith("Import finished, " + std::to_string(errors.size()) + " errors").size(),
              1u);
    EXPECT_EQ(sequencer.State().SkippedCount, static_cast<int>(errors.size()));
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
