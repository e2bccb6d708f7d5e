// The program's side of the recorder cycle, the control-panel commands and the oscilloscope
// window's recorder controls.

#include "pultrix/shell/PultrixHost.h"
#include "pultrix/shell/PultrixProgram.h"

namespace pultrix {

bool PultrixHost::RecordingRunning() const {
    return program_.FormOsc.RecordingRunning();
}

bool PultrixHost::PebbView() const {
    return program_.FormOsc.CheckBoxPEBB.Checked();
}

std::string PultrixHost::WorkingFilePath() const {
    return program_.FormOsc.WorkingFilePath();
}

std::string PultrixHost::LongTimeFormat() const {
    return program_.FormOsc.LongTimeFormat();
}

// Each unit k from 1 to kUnitCount sets entry k - 1 of the live sources from whether the sequencer
// host's channel k is active, so channel 1 fills entry 0. The PEBB check box decides whether the
// module view is drawn. The plot is drawn before the grids are refreshed.
void PultrixHost::PlotLiveTraces() {
    plot::LiveSources sources;
    for (int k = 1; k <= kUnitCount; ++k)
        sources.unitActive[static_cast<std::size_t>(k - 1)] =
            program_.FormMain.Sequencer.Host().Channel(k).Active;
    sources.pebbView = program_.FormOsc.CheckBoxPEBB.Checked();
    program_.Curves.PlotLiveTraces(sources);
    // The sample's values are in the channel and module tables; the grids show them once per
    // sample.
    program_.ShowRecordedValues();
}

void PultrixHost::StopRecording() {
    program_.FormOsc.BTStopRecClick();
}

void PultrixHost::ToggleFilePanel() {
    program_.FormOsc.BTExpandClick();
}

int PultrixHost::ReferenceSourceChoice(int unit) const {
    return program_.FormPanel.Unit(unit).RGRefsource.ItemIndex();
}

int PultrixHost::RunSourceChoice(int unit) const {
    return program_.FormPanel.Unit(unit).RGStStpsource.ItemIndex();
}

std::string PultrixHost::ReferenceField(int unit) const {
    return program_.FormPanel.Unit(unit).EditRef.Text();
}

void PultrixHost::ShowReference(int unit, const std::string& text) {
    program_.FormPanel.Unit(unit).EditRef.SetText(text);
}

// The identity comes from the sequencer's unit list, indexed by `unit` as given. When the unit's
// device file is chosen by hand, the recorded device file is the first manual one rather than the
// identity's.
RecordingUnit PultrixHost::HeaderUnit(int unit) const {
    const comm::UnitIdentity& identity =
        program_.FormMain.Sequencer.Units()[static_cast<std::size_t>(unit)];
    RecordingUnit recorded{identity.DeviceName, identity.TypeText, identity.VersionText,
                           identity.DeviceFile};
    if (Selection(unit) == DeviceFileSelection::Manual)
        recorded.deviceFile = FirstManualDeviceFile(unit);
    return recorded;
}

// True disables the setup and parameter windows and false enables them again; the two windows
// always change together.
void PultrixHost::SetRecordingLocks(bool locked) {
    program_.FormSet.SetEnabled(!locked);
    program_.FormPar.SetEnabled(!locked);
}

}  // namespace pultrix
