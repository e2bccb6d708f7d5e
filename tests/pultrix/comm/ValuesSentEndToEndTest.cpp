// Every word sent for a value, on every path, against the simulated drive of a description with a
// row of every form ("gate": plain, signed, a gain of 7 with one decimal, the high range, the
// exponent form, hexadecimal digits, special values, wide, wide of exponent words, a time, parts
// and parts of a gain of 7, and rows whose maximum a chain gives: another row's value, the rated
// current), over RTU on a pseudo-terminal, on the real clock. A value is given across the word's
// edges (0, 1, -1, 32767, 32768, 65535, 65536, the row's limits and one beyond, values between
// two steps): committed and written on line, exported with the table, or saved in a parameter
// file and exported from it, the drive's write log holds the registers written here by hand from
// the form, and a fresh import shows the value given within its step; or nothing is sent and the
// refusal names the value.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ConnectFixtureDrive.h"
#include "PtyPair.h"
#include "TransferHost.h"
#include "platform/runtime/ManualLoop.h"
#include "pultrix/comm/OnlineWrite.h"
#include "pultrix/description/RowCodec.h"
#include "pultrix/parameters/CellEditors.h"
#include "pultrix/parameters/ParameterFile.h"
#include "pultrix/parameters/RowDescription.h"
#include "pultrix/parameters/RowFormOf.h"
#include "pultrix/parameters/ValueCommit.h"
#include "tests/pultrix/description/FakeLookupContext.h"
#include "tests/pultrix/description/ScratchFolder.h"
#include "tests/pultrix/parameters/FileSourceHost.h"
#include "tools/drivesim/DriveServer.h"

namespace {

using drivesim::Table;
using Words = std::vector<int>;

// The parameter window as the on-line write sees it: the drive confirms the registers written.
class ConfirmingView : public comm::OnlineWriteHost {
  public:
    void ShowProgress(int) override {}
    void ReadBackStarted() override {}
    void RestoreCell(int, int, const std::string&, const std::string&) override { ++restored; }
    bool ReadsAsWritten(const comm::OnlineWriteRequest&,
                        const std::vector<std::uint16_t>&) const override {
        return true;
    }
    int restored = 0;
};

// A value given to row `menu` (one text, or a text for each part) and what the drive then holds:
// the registers written from the row's first on and what a fresh import shows; no registers:
// refused.
struct Given {
    std::string menu;
    std::vector<std::string> texts;
    Words written;
    std::string shown;
};

// The protocol address of the first register of each row in set A.
int AddressOf(const std::string& menu) {
    static const std::vector<std::pair<std::string, int>> rows = {
        {"1.01", 100}, {"1.02", 101}, {"1.03", 102}, {"1.04", 103}, {"1.05", 104},
        {"1.06", 105}, {"1.07", 106}, {"1.10", 109}, {"1.12", 111}, {"1.14", 113},
        {"1.17", 116}, {"1.19", 118}, {"1.22", 121}, {"1.23", 122}, {"1.24", 123}};
    for (const auto& [name, address] : rows)
        if (name == menu)
            return address;
    ADD_FAILURE() << "no row " << menu;
    return 0;
}

constexpr int kExponentWord = 0x8000;
constexpr int kField = 2048;  // one step of an exponent word's power of ten

const std::vector<Given>& TypedValues() {
    static const std::vector<Given> values = {
        // Plain, 0 to 65535.
        {"1.01", {"0"}, {0}, "0"},
        {"1.01", {"1"}, {1}, "1"},
        {"1.01", {"32767"}, {32767}, "32767"},
        {"1.01", {"32768"}, {32768}, "32768"},
        {"1.01", {"65535"}, {65535}, "65535"},
        {"1.01", {"65536"}, {}, ""},
        {"1.01", {"-1"}, {}, ""},
        // Signed (two's complement), -32768 to 32767.
        {"1.02", {"-1"}, {65535}, "-1"},
        {"1.02", {"-32767"}, {32769}, "-32767"},
        {"1.02", {"32767"}, {32767}, "32767"},
        {"1.02", {"32768"}, {}, ""},
        {"1.02", {"-32768"}, {}, ""},  // the register 32768 reads as 32768
        // A gain of 7 with one decimal, -100 to 100: register 1 is 1/7 and shows 0,1; 0,3 lies
        // between register 2 (0,2) and 3 (0,4).
        {"1.03", {"0,1"}, {1}, "0,1"},
        {"1.03", {"-0,1"}, {65535}, "-0,1"},
        {"1.03", {"0,3"}, {2}, "0,2"},
        {"1.03", {"100"}, {700}, "100,0"},
        {"1.03", {"-100"}, {65536 - 700}, "-100,0"},
        {"1.03", {"100,1"}, {}, ""},
        // The high range: up to 32768 as it is, beyond it in hundreds above the mark.
        {"1.04", {"32768"}, {32768}, "32768"},
        {"1.04", {"32769"}, {32768}, "32768"},
        {"1.04", {"32800"}, {32768 + 328}, "32800"},
        {"1.04", {"65536"}, {32768 + 655}, "65500"},
        {"1.04", {"3276700"}, {65535}, "3276700"},
        {"1.04", {"3276800"}, {}, ""},
        // The exponent form with two decimals, 0 to 99999999: the plain word of a whole number
        // up to 32767, else mantissa x 10^field on the step of its digits, inside the range.
        {"1.05", {"32767"}, {32767}, "32767,00"},
        {"1.05", {"32768"}, {32767}, "32767,00"},  // nearer than 32800 above it
        {"1.05", {"1,5"}, {kExponentWord + 14 * kField + 150}, "1,50"},
        {"1.05", {"99999999"}, {kExponentWord + 5 * kField + 999}, "99900000,00"},
        {"1.05", {"100000000"}, {}, ""},
        // Hexadecimal digits.
        {"1.06", {"FFFF"}, {65535}, "FFFF"},
        {"1.06", {"8000"}, {32768}, "8000"},
        // Special values beside a number of the exponent form: the word 0 names "Zero".
        {"1.07", {"2000"}, {2000}, "2000"},
        {"1.07", {"1"}, {kExponentWord + 14 * kField + 100}, "1"},  // 100 x 10^-2
        {"1.07", {"0"}, {}, ""},
        {"1.07", {"2001"}, {}, ""},
        // Wide: one 32-bit number, high word first.
        {"1.10", {"65536"}, {1, 0}, "65536"},
        {"1.10", {"-1"}, {65535, 65535}, "-1"},
        {"1.10", {"999999999"}, {15258, 51711}, "999999999"},
        {"1.10", {"1000000000"}, {}, ""},
        // Wide of exponent words: two words whose numbers combine into the value, or none.
        {"1.12", {"5"}, {0, 5}, "5"},
        {"1.12", {"65536"}, {1, 0}, "65536"},
        {"1.12", {"40000"}, {0, kExponentWord + 2 * kField + 400}, "40000"},
        {"1.12", {"99999999"}, {}, ""},
        // A time: each part one register.
        {"1.14", {"1", "2", "3"}, {1, 2, 3}, "1:02:03"},
        {"1.14", {"65535", "0", "59"}, {65535, 0, 59}, "65535:00:59"},
        {"1.14", {"65536", "0", "0"}, {}, ""},
        // Parts of a gain of 10 with one decimal, and of a gain of 7 (its first register signed
        // and divided by the gain, the later one as it stands).
        {"1.17", {"12,5", "0,3"}, {125, 3}, "12,5:0,3"},
        {"1.17", {"6553,5", "0"}, {65535, 0}, "6553,5:0,0"},
        {"1.17", {"6553,6", "0"}, {}, ""},
        {"1.19", {"0,1", "7"}, {1, 7}, "0,1:7,0"},
    };
    return values;
}

class ValuesSentEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        rt::SetApplication(&loop);
        host.sequencer = &sequencer;
        host.transfer = &transfer;
        host.programDirectory = SUITE_FIXTURES "/gate";
        host.options.DelayMs = 5;
        host.options.NumberOfRetries = 2;
        host.options.ImportWhenConnect = true;
        transfer.host.IncludeFactoryRows = [] { return true; };
        comm::ChannelLink& channel = host.channels[1];
        channel.PortName = "Com1";
        channel.BaudRate = "19200";
        channel.LineFormat = "N,8,1";
        ASSERT_TRUE(server.ListenRtuOnDescriptor(pty.Master()));
        server.SetWriteLog([this](const std::string& line) {
            std::lock_guard lock(writesMutex);
            writes.push_back(line);
        });
        port.SetDeviceOpener(
            [this](const std::string&) { return os::OpenTermiosDevice(pty.DevicePath()); });
        server.Start();
        sequencer.AddFamily(online);
        host.Activate(1);
        Settle();
        ASSERT_GT(Connected().RowCount(), 12);
        TakeWrites();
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
    pultrix::ParameterTable& Connected() { return transfer.data.connected.table; }
    int Row(const std::string& menu) { return Connected().FindMenuRow(menu); }
    pultrix::RowForm FormOf(const std::string& menu) {
        const pultrix::ParameterDescriptions& descriptions = transfer.data.connected.descriptions;
        return pultrix::RowFormOf(
            descriptions,
            pultrix::FindDescriptionPosition(descriptions, Connected().Cell(0, Row(menu))),
            {"INV", "-"});
    }
    // The drive's writes since the last call, as "unit 1 holding <address> <value>".
    std::vector<std::string> TakeWrites() {
        std::lock_guard lock(writesMutex);
        return std::exchange(writes, {});
    }
    // The writes of `menu`'s registers among `all`, each once (the export's two passes may write
    // a row twice).
    std::vector<std::string> WritesOf(const std::string& menu,
                                      const std::vector<std::string>& all) {
        const int first = AddressOf(menu);
        const int count = FormOf(menu).registers;
        std::vector<std::string> own;
        for (const std::string& line : all)
            for (int i = 0; i < count; ++i)
                if (line.starts_with("unit 1 holding " + std::to_string(first + i) + " ") &&
                    std::find(own.begin(), own.end(), line) == own.end())
                    own.push_back(line);
        return own;
    }
    static std::vector<std::string> Expected(const std::string& menu, const Words& words) {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < words.size(); ++i)
            lines.push_back("unit 1 holding " +
                            std::to_string(AddressOf(menu) + static_cast<int>(i)) + " " +
                            std::to_string(words[i]));
        return lines;
    }
    // Sets the drive's registers of `menu` to a value none of the cases gives.
    void Scramble(const std::string& menu) {
        const int first = AddressOf(menu);
        const int count = FormOf(menu).registers;
        server.WithMap([&](drivesim::RegisterMap& map) {
            for (int i = 0; i < count; ++i)
                map.Set(Table::HoldingRegisters, static_cast<std::uint16_t>(first + i), 12);
        });
    }
    // What a fresh import shows of `menu` in set A.
    std::string Imported(const std::string& menu) {
        EXPECT_TRUE(transfer.family.StartImport());
        Settle();
        return Connected().Cell(4, Row(menu));
    }

    // The value committed in set A of the connected unit's table as its editor commits it.
    txt::Refusable<pultrix::CommitResult> Commit(const Given& given) {
        pultrix::CommitInputs in;
        in.data = &transfer.data.connected;
        in.online = true;
        in.row = Row(given.menu);
        in.column = 4;
        in.setIncrement = 250;
        in.panelType = "INV";
        in.referenceMaximum = "-";
        if (given.texts.size() > 1)
            return pultrix::CommitPartValue(in, given.texts);
        pultrix::RangeInputs range;
        range.data = &transfer.data.connected;
        range.position = pultrix::FindDescriptionPosition(transfer.data.connected.descriptions,
                                                          Connected().Cell(0, in.row));
        range.line = transfer.data.connected.descriptions.DataLine(in.row);
        const pultrix::ParameterRange shown = pultrix::ShowParameterRange(range);
        return pultrix::CommitNumberValue(in, given.texts.front(), shown.minimum, shown.maximum);
    }
    void WriteOnLine(const pultrix::CommitResult& result) {
        comm::OnlineWriteRequest request;
        request.reference = result.write.reference;
        request.registers = result.write.registers;
        request.value = result.write.value;
        request.menu = result.write.menu;
        request.setColumn = result.write.setColumn;
        request.oldValue = result.write.oldValue;
        request.oldText = result.write.oldText;
        request.row = result.write.row;
        online.Start(request, result.gain);
        Settle();
    }

    rt::ManualLoop loop{rt::ManualLoop::Clock::Real};
    PtyPair pty;
    drivesim::DriveServer server{commtest::ConnectFixtureDriveMap("gate"), 1};
    modbuslink::SerialPort port;
    modbuslink::TcpLink link{loop};
    modbuslink::ModbusMaster master{loop};
    TransferHost host;
    comm::Sequencer sequencer{host, host, port, link, master, loop};
    FakeTransfer transfer{sequencer};
    ConfirmingView view;
    comm::OnlineWrite online{sequencer, view};
    std::mutex writesMutex;
    std::vector<std::string> writes;
};

std::string Joined(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts)
        joined += (joined.empty() ? "" : " ") + text;
    return joined;
}

// Typed and committed on line, then exported with the table: the registers each path writes and
// what a fresh import shows; a refused value changes nothing, sends nothing, and its refusal
// names it. The values go in rounds, one value of each row a round, each round read back by one
// import.
TEST_F(ValuesSentEndToEnd, ATypedValueGoesOutAsRegistersThatShowIt) {
    std::map<std::string, std::vector<const Given*>> byRow;
    for (const Given& given : TypedValues())
        byRow[given.menu].push_back(&given);
    for (std::size_t round = 0;; ++round) {
        std::vector<const Given*> taken;
        for (const auto& [menu, values] : byRow) {
            if (round >= values.size())
                continue;
            const Given& given = *values[round];
            SCOPED_TRACE(given.menu + " " + Joined(given.texts));
            const std::string before = Connected().Cell(4, Row(given.menu));
            const txt::Refusable<pultrix::CommitResult> result = Commit(given);
            if (given.written.empty()) {
                ASSERT_FALSE(result) << Connected().Cell(4, Row(given.menu));
                for (const std::string& text : given.texts)
                    EXPECT_NE(result.Why().reason.find(text), std::string::npos)
                        << result.Why().reason;
                EXPECT_EQ(Connected().Cell(4, Row(given.menu)), before);
                continue;
            }
            ASSERT_TRUE(result) << result.Why().reason;
            ASSERT_EQ(result->status, pultrix::CommitStatus::Committed);
            WriteOnLine(*result);
            EXPECT_EQ(TakeWrites(), Expected(given.menu, given.written)) << "on line";
            taken.push_back(&given);
        }
        if (taken.empty())
            break;
        EXPECT_EQ(view.restored, 0);
        ASSERT_TRUE(transfer.family.StartImport());
        Settle();
        for (const Given* given : taken) {
            EXPECT_EQ(Connected().Cell(4, Row(given->menu)), given->shown)
                << given->menu << " " << Joined(given->texts) << " on line";
            Scramble(given->menu);
        }
        // The table exported as it stands: each row's registers again.
        TakeWrites();
        ASSERT_TRUE(transfer.family.StartExport());
        Settle();
        const std::vector<std::string> exported = TakeWrites();
        ASSERT_TRUE(transfer.family.StartImport());
        Settle();
        for (const Given* given : taken) {
            SCOPED_TRACE(given->menu + " " + Joined(given->texts) + " exported");
            EXPECT_EQ(WritesOf(given->menu, exported), Expected(given->menu, given->written));
            EXPECT_EQ(Connected().Cell(4, Row(given->menu)), given->shown);
        }
    }
}

// A value saved in a parameter file beside its registers: taken where its text, typed, is sent as
// those registers, and exported from the file as them; refused by name where other registers
// show the text exactly, or the registers show it only by another reading.
TEST_F(ValuesSentEndToEnd, ASavedValueIsExportedOnlyAsRegistersThatShowIt) {
    struct Saved {
        std::string menu;
        std::vector<std::uint16_t> registers;
        std::string text;
        std::string shown;  // empty: refused
    };
    const std::vector<Saved> cases = {
        {"1.12", {1, 0}, "65536", "65536"},
        {"1.12", {1, 0}, "655360", ""},
        {"1.12", {0, 0}, "0", "0"},
        {"1.12", {0, 0}, "-1", ""},
        {"1.19", {0, 7}, "0,1:7,0", ""},
        {"1.19", {0, 7}, "0:7", "0,0:7,0"},
        {"1.05", {kExponentWord + 2 * kField + 197}, "19699,00", ""},
        {"1.05", {kExponentWord + 2 * kField + 197}, "19700", "19700,00"},
        {"1.03", {2}, "0,3", "0,2"},
        {"1.03", {0}, "0,1", ""},
    };
    transfer.data.file = transfer.data.connected;
    transfer.view.source = pultrix::SourceChoice::File;
    for (const Saved& saved : cases) {
        const pultrix::RowForm form = FormOf(saved.menu);
        const std::string format = pultrix::ReadRow(form, saved.registers).format;
        SCOPED_TRACE(saved.menu + " " + saved.text + " beside " + format);
        const txt::Refusable<pultrix::RowReading> reading =
            pultrix::SavedValue(form, format, saved.text);
        if (saved.shown.empty()) {
            ASSERT_FALSE(reading) << reading->shown;
            EXPECT_TRUE(reading.Why().reason.ends_with("not its saved text \"" + saved.text + "\""))
                << reading.Why().reason;
            continue;
        }
        ASSERT_TRUE(reading) << reading.Why().reason;
        EXPECT_EQ(reading->shown, saved.shown);
        pultrix::ParameterTable& file = transfer.data.file.table;
        file.SetCell(4, Row(saved.menu), reading->shown);
        file.SetCell(8, Row(saved.menu), reading->format);
        Scramble(saved.menu);
        TakeWrites();
        ASSERT_TRUE(transfer.family.StartExport());
        Settle();
        Words words(saved.registers.begin(), saved.registers.end());
        EXPECT_EQ(WritesOf(saved.menu, TakeWrites()), Expected(saved.menu, words));
        transfer.view.source = pultrix::SourceChoice::ConnectedUnit;
        EXPECT_EQ(Imported(saved.menu), saved.shown);
        transfer.view.source = pultrix::SourceChoice::File;
    }
}

// A parameter file on disk exported to the drive, a file a round: a value at its row's minimum
// or maximum goes out; one a step beyond either, whose registers show it, is refused by its menu,
// its value and the row's range, nothing is written for it, and the other values of the same
// export go out (1.01 in every round). A maximum a chain gives is the one the number editor
// shows on the file's table: 1.23's is 1.22's value in the file x 0,5, 1.24's the rated current
// of the file's drive type (5,6 A) x 2.
TEST_F(ValuesSentEndToEnd, AFilesValueOutsideItsRowsRangeIsRefusedAlone) {
    struct Saved {
        std::string menu;
        std::vector<std::uint16_t> registers;
        std::string refusal;  // empty: sent
    };
    const std::vector<std::vector<Saved>> rounds = {
        {{"1.03", {65536 - 700}, ""},
         {"1.10", {50277, 13825}, ""},  // -999999999
         {"1.07", {2000}, ""},
         {"1.22", {400}, ""},
         {"1.23", {200}, ""},  // 40,0 x 0,5
         {"1.24", {112}, ""},  // 5,6 x 2
         {"1.01", {7}, ""}},
        {{"1.03", {700}, ""}, {"1.10", {15258, 51711}, ""}, {"1.01", {8}, ""}},
        {{"1.03",
          {701},
          "The value 100,1 of 1.03 would show 100,1, outside its range -100,0 to "
          "100,0"},
         {"1.10",
          {15258, 51712},
          "The value 1000000000 of 1.10 would show 1000000000, outside its range -999999999 to "
          "999999999"},
         {"1.07", {2001}, "The value 2001 of 1.07 would show 2001, outside its range 0 to 2000"},
         {"1.22", {400}, ""},
         {"1.23", {201}, "The value 20,1 of 1.23 would show 20,1, outside its range 0,0 to 20,0"},
         {"1.24", {113}, "The value 11,3 of 1.24 would show 11,3, outside its range 0,0 to 11,2"},
         {"1.01", {9}, ""}},
        {{"1.03",
          {65536 - 701},
          "The value -100,1 of 1.03 would show -100,1, outside its range -100,0 to 100,0"},
         {"1.10",
          {50277, 13824},
          "The value -1000000000 of 1.10 would show -1000000000, outside its range -999999999 "
          "to 999999999"},
         {"1.01", {10}, ""}},
    };
    const std::filesystem::path folder = pultrix::testing::MakeScratchFolder("values_sent_range");
    const std::string path = (folder / "range.dat").string();
    pultrix::testing::FakeLookupContext context;
    context.programDirectory = SUITE_FIXTURES "/gate";
    pultrix::testing::FileSourceHost fileHost(context, transfer.data);
    transfer.view.source = pultrix::SourceChoice::File;
    for (const std::vector<Saved>& round : rounds) {
        pultrix::ParameterTable table = Connected();
        for (const Saved& saved : round) {
            const pultrix::RowReading reading =
                pultrix::ReadRow(FormOf(saved.menu), saved.registers);
            table.SetCell(4, Row(saved.menu), reading.shown);
            table.SetCell(8, Row(saved.menu), reading.format);
            Scramble(saved.menu);
        }
        const pultrix::ParameterFileSource source{"QTR-0022", "V4.10", {"QTRV4.10.csv"},
                                                  false,      &table,  "4"};
        ASSERT_TRUE(pultrix::SaveParameterFile(path, source, {}));
        pultrix::CustomerData customer;
        ASSERT_EQ(pultrix::OpenParameterFile(path, transfer.data, customer, fileHost),
                  pultrix::ParameterFileOpen::Opened)
            << Joined(fileHost.messages);
        const std::size_t logged = sequencer.Log().Lines().size();
        TakeWrites();
        ASSERT_TRUE(transfer.family.StartExport());
        Settle();
        const std::vector<std::string> written = TakeWrites();
        const std::vector<std::string>& lines = sequencer.Log().Lines();
        const std::vector<std::string> log(
            lines.begin() + static_cast<std::ptrdiff_t>(std::min(logged, lines.size())),
            lines.end());
        for (const Saved& saved : round) {
            SCOPED_TRACE(saved.menu + " " + Joined(log));
            const auto named = std::count_if(log.begin(), log.end(), [&](const std::string& line) {
                return line.find(saved.menu) != std::string::npos &&
                       line.find("outside its range") != std::string::npos;
            });
            if (saved.refusal.empty()) {
                const Words words(saved.registers.begin(), saved.registers.end());
                EXPECT_EQ(WritesOf(saved.menu, written), Expected(saved.menu, words));
                EXPECT_EQ(named, 0);
                continue;
            }
            EXPECT_TRUE(WritesOf(saved.menu, written).empty());
            EXPECT_EQ(std::count_if(
                          log.begin(), log.end(),
                          [&](const std::string& line) { return line.ends_with(saved.refusal); }),
                      1);
        }
    }
}

}  // namespace
