#pragma once
// The simulated drive of a fixture folder on "Com1" with its device file in the program
// directory, and the user's way of connecting it: the program started at a user level and
// "Activate" of a channel ticked.

#include <fstream>
#include <sstream>
#include <string>

#include "DriveOnCom1Fixture.h"
#include "pultrix/shell/UserLevels.h"
#include "tests/pultrix/comm/ConnectFixtureDrive.h"

namespace shelltest {

class ActivatedDriveFixture : public DriveOnCom1Fixture {
  protected:
    // The fixture folder of the drive's device file.
    virtual std::string DriveFolder() const { return "connect"; }

    void SetUp() override {
        DriveOnCom1Fixture::SetUp();
        std::ifstream device(std::string(SUITE_FIXTURES) + "/" + DriveFolder() + "/QTRV4.10.csv",
                             std::ios::binary);
        std::stringstream text;
        text << device.rdbuf();
        WriteFile("general.csv", ReadConnectFixture("general.csv"));
        WriteFile("QTRV4.10.csv", text.str());
        Serve(commtest::ConnectFixtureDriveMap(DriveFolder()));
    }

    // Starts the program at user level `level` and ticks "Activate" of channel k for unit 1 on
    // "Com1" at 19200 baud, N,8,1; true when the handshake came to rest.
    bool StartAndActivate(int k, bool import = false, int level = 0) {
        if (!StartProgram())
            return false;
        if (level != 0)
            pultrix::ApplyUserLevel(*program, level);
        program->FormSet.AdCBReadDefault.SetChecked(import);
        Row(k).UnitAddress.SetValue(1);
        Row(k).Port.UserSelect(0);
        Row(k).BaudRate.UserSelect(3);
        Row(k).LineFormat.UserSelect(0);
        Row(k).Activate.UserClick();
        return Idle();
    }
};

}  // namespace shelltest
