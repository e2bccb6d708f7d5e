/*
 * Sets up the sequencer, recorder cycle and panel family on the loop's default clock, with a
 * serial device whose shared line state carries frames to and from a virtual drive. SetUp fixes
 * the time zone to UTC, configures channels 1 to 4 on one port with only 1 and 2 active, and opens
 * channel 1's port last. Tests then call Identify, StartRecording, RunSamples or Settle, and
 * StopRecording. The results are checked with FileLines and LogHas.
 */
#pragma once
// The sequencer with the recorder and control-panel families on the virtual clock, against
// virtual drives on one serial line: units 1 and 2 identified on channels 1 and 2.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "FakeSequencerHost.h"
#include "VirtualModbusDrive.h"
#include "platform/runtime/ManualLoop.h"
#include "pultrix/comm/PanelCommands.h"
#include "pultrix/comm/RecorderCycle.h"

class RecorderFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // TZ is set and tzset called so that local-time conversions in the process use UTC
        // whatever the machine's zone; the setting stays for the rest of the process.
        setenv("TZ", "UTC", 1);
        tzset();
        rt::SetApplication(&loop);
        host.sequencer = &sequencer;
        host.options.ReopenPortAtResendings = false;
        for (int k = 1; k <= 4; ++k) {
            host.channels[k].PortName = "Com1";
            host.channels[k].UnitAddress = k;
        }
        // Channels 3 and 4 are configured but left inactive.
        host.channels[1].Active = true;
        host.channels[2].Active = true;
        // The opener ignores the port name; every open builds a new fake device on the same line
        // state that the drive is attached to.
        port.SetDeviceOpener(
            [this](const std::string&) { return std::make_unique<FakeSerialDevice>(loop, line); });
        drive.Attach(loop, line);
        sequencer.AddFamily(cycle);
        sequencer.AddFamily(panel);
        folder = std::filesystem::temp_directory_path() /
                 ("recorder-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        host.workingFile = (folder / "inspelning.txt").string();
        // The port is opened only after the opener and the drive are in place, so tests start with
        // an open link and StartRecording does not open it again.
        sequencer.OpenChannelPort('1');
    }
    void TearDown() override {
        rt::SetApplication(nullptr);
        std::filesystem::remove_all(folder);
    }

    // Unit `unit` identified with the channel rows (address, gain) and one block over them.
    void Identify(int unit, const std::vector<std::pair<std::string, std::string>>& rows,
                  const std::string& blockAddress, const std::string& blockLength) {
        // Unlike the end-to-end fixture, this leaves the channel's Active flag as SetUp set it.
        // The table gets one more row than there are rows, filled from row 1, and one block "1" is
        // defined over the given address and length.
        comm::UnitIdentity identity = sequencer.Units()[static_cast<std::size_t>(unit)];
        identity.TypeText = "T" + std::to_string(unit);
        sequencer.RecordUnit(unit, identity);
        auto& table = host.records.Values(unit);
        table.SetRowCount(static_cast<int>(rows.size()) + 1);
        for (int r = 1; r <= static_cast<int>(rows.size()); ++r) {
            table.SetCell(pultrix::kRecAddress, r, rows[static_cast<std::size_t>(r - 1)].first);
            table.SetCell(pultrix::kRecGain, r, rows[static_cast<std::size_t>(r - 1)].second);
            table.SetCell(pultrix::kRecDigital, r, "N");
        }
        host.records.blocks.SetUnitBlock(unit, 1, "1", blockAddress, blockLength);
        host.records.blocks.SetBlockCount(unit, 1);
    }

    // What "Start" hands the sequencer.
    void StartRecording() {
        host.recording = true;
        host.startAvailable = false;
        std::ofstream(host.workingFile, std::ios::binary | std::ios::trunc);
        cycle.PrepareStart();
        // The send interval is 25, against 10 in the real-clock test.
        sequencer.SetSendInterval(25);
        sequencer.StartJob({.command = comm::kRecord});
    }
    // "Stop": the request in flight ends and nothing follows it.
    void StopRecording() {
        host.recording = false;
        host.startAvailable = true;
    }
    // Runs until `samples` samples have been plotted.
    void RunSamples(int samples) {
        // The 600'000 bound is in virtual time, so a long wait costs no real time; the pump's
        // result is not checked here.
        loop.PumpUntil([&] { return host.plots >= samples; }, 600'000);
    }
    void Settle() {
        loop.PumpUntil([&] { return !sequencer.TimerSend().Enabled() && !sequencer.Busy(); },
                       600'000);
    }
    // Every line must end in CR, the file using CR LF; an empty line or one without CR fails the
    // check. The CR is stripped before the line is kept, so "1;5;\r" becomes "1;5;", with its
    // prefix kept, unlike DataLines in the end-to-end test.
    std::vector<std::string> FileLines() const {
        std::ifstream in(host.workingFile, std::ios::binary);
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line)) {
            EXPECT_FALSE(line.empty() || line.back() != '\r') << "no CR LF: " << line;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    // Matches any substring of any log line.
    bool LogHas(const std::string& text) const {
        for (const auto& l : sequencer.Log().Lines())
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    }

    rt::ManualLoop loop;
    // The line state is declared before the drive and the port, which both hold references to it.
    FakeSerialDevice::State line;
    VirtualModbusDrive drive;
    modbuslink::SerialPort port;
    modbuslink::TcpLink link{loop};
    modbuslink::ModbusMaster master{loop};
    FakeSequencerHost host;
    comm::Sequencer sequencer{host, host, port, link, master, loop};
    comm::RecorderCycle cycle{sequencer, host};
    comm::PanelCommands panel{sequencer, host};
    std::filesystem::path folder;
};
