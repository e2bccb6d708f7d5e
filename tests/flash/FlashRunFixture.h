#pragma once
// Flash's main window with its serial port wired to the simulated boot-loader drive on the
// loop's virtual clock, and helpers to load an image and run the sequencer until it is idle.

#include <string>

#include "FlashFixture.h"
#include "tools/bootsim/SimulatedLine.h"
#include "tools/fwimage/FirmwareBuilder.h"

namespace flashtest {

class FlashRunFixture : public FlashFixture {
  protected:
    void SetUp() override {
        FlashFixture::SetUp();
        CreateOnLine();
    }

    // Creates the main window (anew) with its port on the simulated line.
    void CreateOnLine() {
        Create();
        form->Run.Port().SetDeviceOpener([this](const std::string& name) {
            portNames.push_back(name);
            return refuseOpen ? nullptr : line.Open();
        });
    }

    // Loads `image` as if named on the command line; `askedOnce` answers the load's one
    // question (an image without information block, a PLC file) with Yes.
    void Load(const Bytes& image, bool askedOnce = false, const std::string& name = "image.bin") {
        form->CommandLineFile = Write(name, image);
        form->OpenFromCommandLine = true;
        if (askedOnce)
            dialogs.AnswerMessageBox(rt::IDYES);
        form->Open1Click();
        dialogs.Clear();
    }

    // A drive of this configuration and faults in place of the default one.
    void Configure(bootsim::DriveConfig config, bootsim::BootFaults faults = {}) {
        drive = bootsim::BootDrive(config);
        drive.SetFaults(std::move(faults));
        line.ForgetAppliedBauds();
    }
    // Starts a run with `handler` and runs it to its end.
    void Run(void (flash::TForm1::*handler)()) {
        (form.get()->*handler)();
        ASSERT_TRUE(RunToIdle());
    }
    void MegaFlash() {
        ASSERT_TRUE(form->MegaFlash1.Enabled());
        Run(&flash::TForm1::MegaFlash1Click);
    }

    // Runs the loop until the run has ended (at most an hour of virtual time), then lets the
    // tick of the idle state close the port and enable the Flash menu.
    bool RunToIdle() {
        const bool idle = loop.PumpUntil(
            [this] { return form->Sequencer.SequencerState == flash::state::Idle; }, 3600000);
        loop.Advance(1000);
        return idle;
    }

    // The drive's flash over the first `size` bytes.
    Bytes Flashed(std::size_t size) const {
        return Bytes(drive.Flash().begin(), drive.Flash().begin() + static_cast<long>(size));
    }

    static Bytes Image(std::int32_t length, std::uint32_t seed = 1) {
        fwimage::ImageOptions options;
        options.length = length;
        options.seed = seed;
        return fwimage::BuildImage(options);
    }

    bootsim::BootDrive drive;
    bootsim::SimulatedLine line{drive, loop};
    std::vector<std::string> portNames;
    bool refuseOpen = false;
};

}  // namespace flashtest
