#pragma once
// The demo as the README's demo run meets it: Pultrix started in a copy of demo/ with the drive
// that demo/ describes (and the registers and refusals of demo/drive.map) on "Com1", on the real
// clock, with helpers that tick "Activate" of channel 1 and read the drive's registers.

#include <filesystem>
#include <stdexcept>
#include <string>

#include "DriveOnCom1Fixture.h"
#include "tools/drivesim/DescribedDrive.h"

namespace shelltest {

inline const std::filesystem::path kDemo = SUITE_FIXTURES "/../../demo";

inline drivesim::RegisterMap DemoDriveMap() {
    drivesim::RegisterMap map;
    drivesim::DriveIdentity identity;
    identity.deviceCode = 17;  // scripts/demo's --device-code
    const std::string described = drivesim::DescribeDrive(
        (kDemo / "general.csv").string(), (kDemo / "QTRV4.10.csv").string(), identity, map);
    const std::string mapped = map.Load((kDemo / "drive.map").string());
    if (!described.empty() || !mapped.empty())
        throw std::runtime_error(described + mapped);
    return map;
}

class DemoRunFixture : public DriveOnCom1Fixture {
  protected:
    void SetUp() override {
        DriveOnCom1Fixture::SetUp();
        for (const auto& file : std::filesystem::directory_iterator(kDemo))
            std::filesystem::copy_file(file.path(), Path(file.path().filename().string()),
                                       std::filesystem::copy_options::overwrite_existing);
        Serve(DemoDriveMap());
    }

    // Starts Pultrix as "scripts/demo --test-panel" does, at user level `level`, and ticks
    // "Activate" of channel 1; true when the connect and the import came to rest.
    bool StartAndActivate(int level = 0) {
        if (!Start(level))
            return false;
        Row(1).Activate.UserClick();
        return Idle();
    }
    // Starts Pultrix with its main window and test panel shown, at user level `level`.
    bool Start(int level = 0) {
        if (!StartProgram())
            return false;
        if (level != 0)
            SetLevel(level);
        program->FormMain.Show();
        program->FormTest.Show();
        return true;
    }
    // "User Level" / "Set Level": the level chosen with its default password, and "OK".
    void SetLevel(int level) {
        pultrix::TFormPas& dialog = program->FormPas;
        program->FormMain.MenuLevelSet.Click();
        dialog.PAS_RG1.UserSelect(level);
        dialog.PAS_ED1.UserSetText(level == 1 ? "Pivlet" : "Kru");
        dialog.OKButton.UserClick();
    }
    std::string LastLogLine() const { return program->FormMain.Sequencer.Log().Lines().back(); }
    std::uint16_t Holding(std::uint16_t address) {
        std::uint16_t value = 0;
        server->WithMap([&](drivesim::RegisterMap& map) {
            value = map.Value(drivesim::Table::HoldingRegisters, address);
        });
        return value;
    }
    std::uint16_t Coil(std::uint16_t address) {
        std::uint16_t value = 0;
        server->WithMap([&](drivesim::RegisterMap& map) {
            value = map.Value(drivesim::Table::Coils, address);
        });
        return value;
    }
};

}  // namespace shelltest
