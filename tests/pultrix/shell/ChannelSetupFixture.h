#pragma once
// The program started on the manual loop with two serial ports that open, and helpers that give
// a channel the state a connect leaves behind, so a reset can be seen clearing it.

#include <filesystem>
#include <memory>

#include "MappedPorts.h"
#include "ShellFixture.h"

namespace shelltest {

// A file of the connect fixtures: a description file that names the registers of a connect, and
// the device file of the simulated drive.
inline std::string ReadConnectFixture(const std::string& name) {
    std::ifstream in(std::string(SUITE_FIXTURES) + "/connect/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ChannelSetupFixture : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        WriteFile("general.csv", ReadFixture("general.csv"));
        ports = std::make_unique<MappedPorts>(2);
    }

    pultrix::TFormSet::ChannelRow& Row(int k) { return program->FormSet.Channel(k); }

    // What the handshake of channel k shows and fills.
    void Identify(int k) {
        pultrix::PultrixProgram& p = *program;
        Row(k).TypeText.SetCaption("QTR 4 400");
        Row(k).VersionText.SetCaption("V4.10");
        Row(k).FileNameAuto.SetCaption("QTRV4.10.csv");
        comm::UnitIdentity unit = p.FormMain.Sequencer.Units()[static_cast<std::size_t>(k)];
        unit.TypeText = "QTR 4 400";
        p.FormMain.Sequencer.RecordUnit(k, unit);
        auto& values = p.Records.Values(k);
        values.SetRowCount(3);
        values.SetCell(pultrix::kRecColor, 1, "255");
        values.SetCell(pultrix::kRecColor, 2, "65280");
        p.Records.blocks.SetBlockCount(k, 12);
        for (int row = 1; row <= 12; ++row)
            p.Records.blocks.SetUnitBlock(k, row, std::to_string(row), "4000" + std::to_string(row),
                                          "10");
        comm::PanelMap map;
        map.PanelType = "INV";
        p.Host.ShowPanelGroups(k, map);
        p.Host.ShowUnitType(k, "QTR 4 400");
    }

    bool Identified(int k) {
        return !Row(k).TypeText.Caption().empty() || program->Records.Values(k).RowCount() > 1 ||
               program->FormPanel.Unit(k).GBRef.Visible();
    }

    // Whether settings.set was written since the last call.
    bool SettingsWritten() {
        const bool written = Exists("settings.set");
        std::filesystem::remove(Path("settings.set"));
        return written;
    }

    std::unique_ptr<MappedPorts> ports;
};

}  // namespace shelltest
