#pragma once
// Flash's main window with its serial port wired to the simulated boot-loader drive on the
// loop's virtual clock, and helpers to load an image through the window and run the sequencer
// until it is idle.

#include <string>

#include "DriveOnLine.h"
#include "FlashFixture.h"

namespace flashtest {

class WindowRunFixture : public FlashFixture, protected DriveOnLine {
  protected:
    WindowRunFixture() : DriveOnLine(loop) {}

    void SetUp() override {
        FlashFixture::SetUp();
        CreateOnLine();
    }

    // Creates the main window (anew) with its port on the simulated line.
    void CreateOnLine() {
        Create();
        Wire(form->Run.Port());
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

    // Runs the loop until the run has ended (at most an hour of virtual time), then lets the
    // tick of the idle state close the port and enable the Flash menu.
    bool RunToIdle() {
        const bool idle = loop.PumpUntil(
            [this] { return form->Sequencer.SequencerState == flash::state::Idle; }, 3600000);
        loop.Advance(1000);
        return idle;
    }
};

}  // namespace flashtest
