#pragma once
// The oscilloscope window "RunOnLine": the recorder's buttons, the file panel, the environment
// settings and the overview strip. The recording itself is filled in by the recorder's own code;
// this window holds its controls, captions and the handlers the main menu calls.

#include <functional>
#include <string>

#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"

namespace pultrix {

class TFormOsc : public ui::TForm {
  public:
    explicit TFormOsc(ui::TForm& mdiParent);

    // "Start" and "Stop" of a recording; filled in with the recorder cycle.
    void BTStartRecClick();
    void BTStopRecClick();
    // Toggles the file panel: "->" enlarges it and the button reads "X", otherwise back to "->".
    void BTExpandClick();
    // "Load..." and "Save"; the File menu calls them. Filled in with the recording files.
    void BTLoadClick();
    void BTSaveClick();
    // Tells the user that a button's work is not built in this version; the program connects
    // it to the communication log.
    std::function<void(const std::string& caption)> OnNotAvailable;

    ui::TGroupBox GroupBoxRec{this, "GroupBoxRec", " Record "};
    ui::TButton BTStartRec{&GroupBoxRec, "BTStartRec", "Start"};
    ui::TButton BTPauseRec{&GroupBoxRec, "BTPauseRec", "Pause"};
    ui::TButton BTStopRec{&GroupBoxRec, "BTStopRec", "Stop"};
    ui::TLabel LabelSampletime{&GroupBoxRec, "LabelSampletime", "sampletime"};
    ui::TEdit EditSampleRate{&GroupBoxRec, "EditSampleRate", "1000"};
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
};

}  // namespace pultrix
