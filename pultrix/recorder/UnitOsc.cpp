#include "pultrix/recorder/UnitOsc.h"

#include "platform/runtime/UserInteraction.h"
#include "platform/text/Paths.h"
#include "platform/text/TextFile.h"
#include "pultrix/recorder/SampleTime.h"

namespace pultrix {

TFormOsc::TFormOsc(ui::TForm& mdiParent, comm::Sequencer& sequencer, comm::RecorderCycle& cycle,
                   RecordTables& tables, RecorderWindowHost& host)
    : ui::TForm("FormOsc", ui::TFormStyle::MdiChild, &mdiParent),
      sequencer_(sequencer),
      cycle_(cycle),
      tables_(tables),
      host_(host) {
    SetCaption("RunOnLine");
    SetBorderStyle(ui::TFormBorderStyle::Single);
    SetBorderIcons(ui::biSystemMenu | ui::biMinimize);
    SetBounds(0, 0, 990, 640);

    GroupBoxRec.SetBounds(8, 8, 185, 129);
    BTStartRec.SetBounds(8, 16, 81, 25);
    BTStartRec.SetEnabled(false);
    BTPauseRec.SetBounds(96, 16, 81, 25);
    BTStopRec.SetBounds(8, 48, 81, 25);
    BTStopRec.SetEnabled(false);
    LabelSampletime.SetBounds(8, 84, 70, 13);
    EditSampleRate.SetBounds(96, 80, 81, 21);
    CheckBoxPEBB.SetBounds(8, 106, 120, 17);
    CheckBoxPEBB.SetVisible(false);

    GroupBoxFile.SetBounds(200, 8, 420, 129);
    BTLoad.SetBounds(8, 16, 75, 25);
    BTSave.SetBounds(8, 48, 75, 25);
    BTExpand.SetBounds(8, 96, 25, 25);
    LabelDate.SetBounds(96, 16, 80, 13);
    LabelUnit.SetBounds(96, 34, 80, 13);
    LabelVersion.SetBounds(96, 52, 80, 13);
    LabelStartTime.SetBounds(96, 70, 80, 13);
    LabelStopTime.SetBounds(96, 88, 80, 13);
    LabelDataFile.SetBounds(250, 16, 80, 13);
    LabelComplFName.SetBounds(250, 52, 140, 13);

    BTZoomIn.SetBounds(630, 16, 49, 25);
    BTZoomOut.SetBounds(630, 48, 49, 25);
    BTPrint.SetBounds(630, 96, 75, 25);
    BTPrintValue.SetBounds(712, 96, 75, 25);
    BTUpdate.SetBounds(712, 16, 75, 25);

    GBLineWidth.SetBounds(796, 8, 81, 65);
    GBLineWidth.SetItems({"Thin", "Fat"});
    GBLineWidth.SetItemIndex(0);
    GBEnvironment.SetBounds(884, 8, 97, 65);
    LabelBackground.SetBounds(8, 18, 80, 13);
    LabelLines.SetBounds(8, 40, 80, 13);

    Image2.SetBounds(8, 144, 970, 41);

    BTStartRec.OnClick = [this] { BTStartRecClick(); };
    BTStopRec.OnClick = [this] { BTStopRecClick(); };
    BTExpand.OnClick = [this] { BTExpandClick(); };
    EditSampleRate.OnChange = [this] { EditSampleRateChange(); };
    EditSampleRate.OnKeyDown = [this](int& key) { EditSampleRateKeyDown(key); };
    BTLoad.OnClick = [this] { BTLoadClick(); };
    BTSave.OnClick = [this] { BTSaveClick(); };
    BTPrint.OnClick = [this] { BTPrintClick(); };
    BTPrintValue.OnClick = [this] { BTPrintValueClick(); };
    for (ui::TButton* button : {&BTPauseRec, &BTZoomIn, &BTZoomOut, &BTUpdate})
        button->OnClick = [this, button] { NotAvailable(*button); };
}

void TFormOsc::NotAvailable(const ui::TButton& button) {
    if (OnNotAvailable)
        OnNotAvailable(button.Caption());
}

std::string TFormOsc::WorkingFilePath() const {
    return txt::JoinPath(host_.ProgramDirectory(), kWorkingRecordingName);
}

std::string TFormOsc::StartRefusal() const {
    if (!ComputeSampleTiming(EditSampleRate.Text(), tables_.blocks.BlocksTotal()))
        return "The sample time \"" + EditSampleRate.Text() +
               "\" is not a whole number of milliseconds.";
    if (cycle_.FirstUnitColumn(0) == 0)
        return "No unit is identified: there is nothing to record.";
    if (tables_.blocks.BlocksTotal() == 0)
        return "No register block is defined for the identified units.";
    const int pending = sequencer_.State.PendingCommand;
    if (comm::HandshakeStep(pending) != 0 && (sequencer_.Busy() || sequencer_.TimerSend.Enabled()))
        return "A unit is being identified; start the recording when it is done.";
    return {};
}

void TFormOsc::BTStartRecClick() {
    if (const std::string refusal = StartRefusal(); !refusal.empty()) {
        rt::ShowMessage(refusal);
        return;
    }
    formats_ = host_.DateTimeFormat();
    std::array<RecordingUnit, kUnitCount> units;
    for (int k = 1; k <= kUnitCount; ++k)
        units[static_cast<std::size_t>(k - 1)] = host_.HeaderUnit(k);
    // The date alone: the time part of the format is empty, and so is the blank before it.
    std::string date = rt::DateTimeText(rt::Now(), {formats_.shortDate, ""});
    date.pop_back();
    const std::string path = WorkingFilePath();
    if (!txt::WriteTextLines(path, RecordingHeader(date, units, CheckBoxPEBB.Checked(),
                                                   tables_.pebb, tables_.values))) {
        rt::ShowMessage("The recording file " + path + " cannot be created.");
        return;
    }

    BTStartRec.SetEnabled(false);
    BTStopRec.SetEnabled(true);
    BTPauseRec.SetEnabled(true);
    CheckBoxPEBB.SetEnabled(false);
    host_.SetRecordingLocks(true);
    Info.Clear();
    BTUpdate.SetEnabled(false);

    sequencer_.State.PendingCommand = comm::kRecord;
    if (sequencer_.Host().Channel(1).Active)
        sequencer_.OpenChannelPort('1');
    cycle_.PrepareStart();
    ApplySampleTime();
    sequencer_.TimerSend.SetEnabled(true);
}

void TFormOsc::BTStopRecClick() {
    BTStopRec.SetEnabled(false);
    BTPauseRec.SetEnabled(false);
    BTStartRec.SetEnabled(true);
    CheckBoxPEBB.SetEnabled(true);
    host_.SetRecordingLocks(false);
    BTExpandClick();
}

void TFormOsc::ApplySampleTime() {
    const int blocks = tables_.blocks.BlocksTotal();
    auto timing = ComputeSampleTiming(EditSampleRate.Text(), blocks);
    if (!timing)
        timing = ComputeSampleTiming("250", blocks);
    EditSampleRate.SetText(timing->text);
    // No interval of 0: the timer would never tick.
    if (timing->interval > 0)
        sequencer_.TimerSend.SetInterval(static_cast<unsigned>(timing->interval));
}

void TFormOsc::EditSampleRateChange() {
    const std::string filtered = FilterSampleTime(EditSampleRate.Text());
    if (filtered != EditSampleRate.Text())
        EditSampleRate.SetText(filtered);
}

void TFormOsc::EditSampleRateKeyDown(int& key) {
    if (key != ui::keys::Return)
        return;
    if (!ComputeSampleTiming(EditSampleRate.Text(), tables_.blocks.BlocksTotal())) {
        rt::ShowMessage("The sample time \"" + EditSampleRate.Text() +
                        "\" is not a whole number of milliseconds.");
        return;
    }
    ApplySampleTime();
}

void TFormOsc::BTExpandClick() {
    BTExpand.SetCaption(BTExpand.Caption() == "->" ? "X" : "->");
}

void TFormOsc::BTPrintClick() {
    if (OnPrintCurves)
        OnPrintCurves();
}

void TFormOsc::BTPrintValueClick() {
    if (OnPrintValues)
        OnPrintValues();
}

void TFormOsc::BTLoadClick() {
    NotAvailable(BTLoad);
}

void TFormOsc::BTSaveClick() {
    NotAvailable(BTSave);
}

}  // namespace pultrix
