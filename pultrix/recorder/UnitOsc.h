#pragma once
// The oscilloscope window "RunOnLine": the recorder's buttons, the file panel, the environment
// settings and the overview strip. "Start" writes the working file's header and hands the cyclic
// reading to the sequencer's recorder cycle, paced by the sample time; "Stop" ends it.

#include <functional>
#include <string>

#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"
#include "pultrix/comm/RecorderCycle.h"
#include "pultrix/comm/Sequencer.h"
#include "pultrix/recorder/RecorderWindowHost.h"
#include "pultrix/recorder/RecordingFile.h"

namespace pultrix {

class TFormOsc : public ui::TForm {
  public:
    // The recorder reads through `sequencer` with `cycle`, from the program's record `tables`.
    TFormOsc(ui::TForm& mdiParent, comm::Sequencer& sequencer, comm::RecorderCycle& cycle,
             RecordTables& tables, RecorderWindowHost& host);

    // "Start" and "Stop" of a recording. Start is refused, with a message and nothing changed,
    // while the sample time is no integer, no unit is identified, no unit block is defined, a
    // unit is being identified or the working file cannot be created.
    void BTStartRecClick();
    void BTStopRecClick();
    // Sets the send timer's interval from the sample time and the unit blocks, correcting the
    // text; a text that is no integer falls back to the design value.
    void ApplySampleTime();
    void EditSampleRateChange();
    void EditSampleRateKeyDown(int& key);
    bool RecordingRunning() const { return BTStopRec.Enabled(); }
    std::string WorkingFilePath() const;
    // The time format the running recording stamps its samples with.
    const std::string& LongTimeFormat() const { return formats_.longTime; }
    // The identity of the recording shown; empty for the recording being made.
    RecordingInfo Info;
    // Toggles the file panel: "->" enlarges it and the button reads "X", otherwise back to "->".
    void BTExpandClick();
    // "Load..." and "Save"; the File menu calls them. Filled in with the recording files.
    void BTLoadClick();
    void BTSaveClick();
    // The two "Print...": the curves of the shown recording and the values shown; the program
    // gathers and prints them.
    void BTPrintClick();
    void BTPrintValueClick();
    std::function<void()> OnPrintCurves;
    std::function<void()> OnPrintValues;
    // Tells the user that a button's work is not built in this version; the program connects
    // it to the communication log.
    std::function<void(const std::string& caption)> OnNotAvailable;

    ui::TGroupBox GroupBoxRec{this, "GroupBoxRec", " Record "};
    ui::TButton BTStartRec{&GroupBoxRec, "BTStartRec", "Start"};
    ui::TButton BTPauseRec{&GroupBoxRec, "BTPauseRec", "Pause"};
    ui::TButton BTStopRec{&GroupBoxRec, "BTStopRec", "Stop"};
    ui::TLabel LabelSampletime{&GroupBoxRec, "LabelSampletime", "sampletime"};
    ui::TEdit EditSampleRate{&GroupBoxRec, "EditSampleRate", "250"};
    ui::TCheckBox CheckBoxPEBB{&GroupBoxRec, "CheckBoxPEBB", "PEBB view"};

    ui::TGroupBox GroupBoxFile{this, "GroupBoxFile", " File "};
    ui::TButton BTLoad{&GroupBoxFile, "BTLoad", "Load..."};
    ui::TButton BTSave{&GroupBoxFile, "BTSave", "Save"};
    ui::TButton BTExpand{&GroupBoxFile, "BTExpand", "->"};
    ui::TLabel LabelDate{&GroupBoxFile, "LabelDate", "Date"};
    ui::TLabel LabelUnit{&GroupBoxFile, "LabelUnit", "Unit"};
    ui::TLabel LabelVersion{&GroupBoxFile, "LabelVersion", "Version"};
    ui::TLabel LabelStartTime{&GroupBoxFile, "LabelStartTime", "Start time"};
    ui::TLabel LabelStopTime{&GroupBoxFile, "LabelStopTime", "Stop time"};
    ui::TLabel LabelDataFile{&GroupBoxFile, "LabelDataFile", "Data File"};
    ui::TLabel LabelComplFName{&GroupBoxFile, "LabelComplFName", "Complete File Name"};

    ui::TButton BTZoomIn{this, "BTZoomIn", "In"};
    ui::TButton BTZoomOut{this, "BTZoomOut", "Out"};
    ui::TButton BTPrint{this, "BTPrint", "Print..."};
    ui::TButton BTPrintValue{this, "BTPrintValue", "Print..."};
    ui::TButton BTUpdate{this, "BTUpdate", "Update"};

    ui::TRadioGroup GBLineWidth{this, "GBLineWidth", " Line Width "};
    ui::TGroupBox GBEnvironment{this, "GBEnvironment", "Environment"};
    ui::TLabel LabelBackground{&GBEnvironment, "LabelBackground", "Background"};
    ui::TLabel LabelLines{&GBEnvironment, "LabelLines", "Lines"};

    ui::TImage Image2{this, "Image2"};  // the overview strip

  private:
    void NotAvailable(const ui::TButton& button);
    // Why "Start" cannot start now; empty when it can.
    std::string StartRefusal() const;

    comm::Sequencer& sequencer_;
    comm::RecorderCycle& cycle_;
    RecordTables& tables_;
    RecorderWindowHost& host_;
    rt::DateTimeFormat formats_;
};

}  // namespace pultrix
