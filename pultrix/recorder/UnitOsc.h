#pragma once
// The oscilloscope window "RunOnLine": the channel tables of the four units on one tab each, the
// two plot pictures, the overview strip, the recorder's buttons, the file panel and the plot
// view controls. "Start" writes the working file's header and hands the cyclic reading to the
// sequencer's recorder cycle, paced by the sample time; "Stop" ends it; "Save" keeps the
// recording under a chosen name with its comment; "Load..." shows a saved one.
//
// The channel tables show the program's record tables (`RecordValueTable` of unit 1 to 4): the
// handlers change the tables and show them again. The curves are drawn through `Plot`.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/TTimer.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/TabControls.h"
#include "platform/ui/ValueControls.h"
#include "pultrix/comm/RecorderCycle.h"
#include "pultrix/comm/Sequencer.h"
#include "pultrix/recorder/OscPlotHooks.h"
#include "pultrix/recorder/RecorderWindowHost.h"
#include "pultrix/recorder/RecordingFile.h"
#include "pultrix/recorder/RecordingLoad.h"
#include "pultrix/recorder/RecordingReader.h"
#include "pultrix/recorder/SampleStore.h"

namespace pultrix {

// The cell of a channel table that an open editor edits, and whether the unit tab changed since
// the last selection (an open Min/Max edit is then dropped).
struct ChannelEditTarget {
    int row = -1;
    int column = -1;
    bool tabChanged = false;
};

class TFormOsc : public ui::TForm {
  public:
    // The recorder reads through `sequencer` with `cycle`, from the program's record `tables`.
    TFormOsc(ui::TForm& mdiParent, comm::Sequencer& sequencer, comm::RecorderCycle& cycle,
             RecordTables& tables, RecorderWindowHost& host);

    // The height of "Start" and "Stop" while "PEBB view" stands below them.
    static constexpr int kStartStopHeightWithPebbView = 17;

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
    // The samples of the shown recording.
    SampleStore Store;
    // The curve plotting.
    OscPlotHooks Plot;
    // Toggles the file panel: "->" enlarges it and the button reads "X", otherwise back to "->".
    void BTExpandClick();
    // "Load..." and "Save"; the File menu calls them. "Load..." reads the chosen recording in
    // steps: a file that is no recording is refused at once; a larger recording is read on in
    // the ticks of the load timer while LoadProgress shows how far, and "Cancel"
    // (BTLoadCancel) gives the reading up. The shown recording changes only once the new one
    // is read whole.
    void BTLoadClick();
    void BTSaveClick();
    bool Loading() const { return reading_ != nullptr; }
    void BTLoadCancelClick();
    // The two "Print...": the curves of the shown recording and the values shown; the program
    // gathers and prints them.
    void BTPrintClick();
    void BTPrintValueClick();
    std::function<void()> OnPrintCurves;
    std::function<void()> OnPrintValues;
    // Tells the user that a button's work is not built in this version; the program connects
    // it to the communication log.
    std::function<void(const std::string& caption)> OnNotAvailable;

    // The two colour swatches: each asks with the window's colour dialog, which opens on the
    // colour it last gave; a cancelled dialog changes nothing.
    void ColorBackgroundMouseDown();
    void ColorLinesMouseDown();
    // Fills the overview strip with the background colour: it shows no recording until the next
    // "Update" or load.
    void BlankOverviewStrip();

    // Unit tabs, the narrow and wide view, the overview strip and the placement on resize.
    void TabControl1Change();
    void BT_TabClick(int unit);
    void BT_ExtendClick();
    void BitBtn1Click();
    void FormResize();
    void FormPaint();
    // Names each button by what it does, for assistive tools: the captions are symbols ("^",
    // "->") or the same for two buttons ("Print..."). Runs again as a toggle's action turns.
    void NameButtonsByWhatTheyDo();
    bool WideChannelView() const { return wideChannelView_; }
    bool OverviewCollapsed() const { return overviewCollapsed_; }
    // The selected unit, 1 to 4.
    int SelectedUnit() const { return TabControl1.TabIndex() + 1; }

    // The channel tables: selection in table `unit`, the Min/Max editor, the prefix editor and
    // the markers beside the drawn rows of the selected unit.
    void StringGridSelectCell(int unit, int col, int row);
    // What a screen reader reads for a channel's address or name: with whether its curve is
    // drawn, which a selection there switches. Nothing more for other cells.
    std::string SpokenChannelCell(int unit, int col, int row);
    void Edit1Change();
    void Edit1KeyDown(int& key);
    void Edit1Exit();
    void CommitRangeEdit();
    // A press, or Enter or F2, on a unit opens the prefix editor; a move onto it opens nothing.
    void ChannelGridMouseDown(int unit, int x, int y);
    void ChannelGridKeyDown(int unit, int& key);
    // A click on an entry of the prefix editor writes it.
    void ComboBox1Change();
    // Enter writes the entry the keys moved to; Escape closes the prefix editor unchanged. Either
    // way the focus goes back to the table.
    void ComboBox1KeyDown(int& key);
    void ComboBox1Exit();
    void PaintChannelMarkers();
    // Shows the record tables' texts and row heights in the four channel tables.
    void ShowChannelTables();
    const ChannelEditTarget& EditTarget() const { return editTarget_; }

    ui::TTabControl TabControl1{this, "TabControl1"};
    // The band left of the tables where the markers of the drawn rows stand.
    ui::TImage MarkerBand{&TabControl1, "MarkerBand"};
    ui::TStringGrid StringGrid1{&TabControl1, "StringGrid1"};
    ui::TStringGrid StringGrid2{&TabControl1, "StringGrid2"};
    ui::TStringGrid StringGrid3{&TabControl1, "StringGrid3"};
    ui::TStringGrid StringGrid4{&TabControl1, "StringGrid4"};
    ui::TStaticText OscSTType1{&TabControl1, "OscSTType1"};
    ui::TStaticText OscSTType2{&TabControl1, "OscSTType2"};
    ui::TStaticText OscSTType3{&TabControl1, "OscSTType3"};
    ui::TStaticText OscSTType4{&TabControl1, "OscSTType4"};
    ui::TButton BT_Tab1{&TabControl1, "BT_Tab1", "1"};
    ui::TButton BT_Tab2{&TabControl1, "BT_Tab2", "2"};
    ui::TButton BT_Tab3{&TabControl1, "BT_Tab3", "3"};
    ui::TButton BT_Tab4{&TabControl1, "BT_Tab4", "4"};
    ui::TButton BT_Extend{&TabControl1, "BT_Extend", "->"};
    ui::TButton BitBtn2{&TabControl1, "BitBtn2", "^"};
    ui::TButton BitBtn3{&TabControl1, "BitBtn3", "v"};
    ui::TEdit Edit1{&TabControl1, "Edit1"};
    ui::TComboBox ComboBox1{&TabControl1, "ComboBox1"};
    // The recorder's read plan and the block row of its cursor (Expert level, wide view).
    ui::TStringGrid StringGrid11{&TabControl1, "StringGrid11"};
    ui::TLabel Label2{&TabControl1, "Label2", "0"};

    ui::TImage Image11{this, "Image11"};
    ui::TImage Image12{this, "Image12"};
    ui::TImage Image13{this, "Image13"};
    ui::TImage Image14{this, "Image14"};
    ui::TImage ImageLegend{this, "ImageLegend"};
    ui::TButton BTUpdate{this, "BTUpdate", "Update"};
    ui::TBevel Bevel1{this, "Bevel1"};

    ui::TGroupBox GroupBoxRec{this, "GroupBoxRec", " Record "};
    ui::TButton BTStartRec{&GroupBoxRec, "BTStartRec", "Start"};
    ui::TButton BTPauseRec{&GroupBoxRec, "BTPauseRec", "Pause"};
    ui::TButton BTStopRec{&GroupBoxRec, "BTStopRec", "Stop"};
    ui::TLabel LabelSampletime{&GroupBoxRec, "LabelSampletime", "sampletime"};
    ui::TEdit EditSampleRate{&GroupBoxRec, "EditSampleRate", "250"};
    ui::TLabel LabelMs{&GroupBoxRec, "LabelMs", "ms"};
    ui::TCheckBox CheckBoxPEBB{&GroupBoxRec, "CheckBoxPEBB", "PEBB view"};

    ui::TGroupBox GroupBoxFile{this, "GroupBoxFile", " File "};
    ui::TButton BTLoad{&GroupBoxFile, "BTLoad", "Load..."};
    ui::TButton BTSave{&GroupBoxFile, "BTSave", "Save"};
    ui::TButton BTPrint{&GroupBoxFile, "BTPrint", "Print..."};
    ui::TButton BTPrintValue{&GroupBoxFile, "BTPrintValue", "Print..."};
    ui::TButton BTExpand{&GroupBoxFile, "BTExpand", "->"};
    ui::TStaticText STShowFile{&GroupBoxFile, "STShowFile"};
    // In the place of the file's name while a recording is being loaded.
    ui::TGauge LoadProgress{&GroupBoxFile, "LoadProgress"};
    ui::TButton BTLoadCancel{&GroupBoxFile, "BTLoadCancel", "Cancel"};
    // The expanded panel: the shown recording's identity and its comment.
    ui::TLabel LabelDate{&GroupBoxFile, "LabelDate", "Date"};
    ui::TLabel LabelUnit{&GroupBoxFile, "LabelUnit", "Unit"};
    ui::TLabel LabelVersion{&GroupBoxFile, "LabelVersion", "Version"};
    ui::TLabel LabelStartTime{&GroupBoxFile, "LabelStartTime", "Start time"};
    ui::TLabel LabelStopTime{&GroupBoxFile, "LabelStopTime", "Stop time"};
    ui::TLabel LabelDataFile{&GroupBoxFile, "LabelDataFile", "Data File"};
    ui::TLabel LabelComplFName{&GroupBoxFile, "LabelComplFName", "Complete File Name"};
    ui::TStaticText STDate{&GroupBoxFile, "STDate"};
    ui::TStaticText STStartTime{&GroupBoxFile, "STStartTime"};
    ui::TStaticText STEndTime{&GroupBoxFile, "STEndTime"};
    ui::TEdit EditFileName{&GroupBoxFile, "EditFileName"};
    ui::TMemo Memo1{&GroupBoxFile, "Memo1"};
    // Per unit: the device name (hidden), type, version and data file of the shown recording.
    struct RecordedUnitTexts {
        RecordedUnitTexts(ui::TControl* parent, int unit);
        ui::TStaticText name;
        ui::TStaticText size;
        ui::TStaticText version;
        ui::TStaticText dataFile;
    };
    RecordedUnitTexts& RecordedUnitRow(int unit) {
        return *recordedUnits_.at(static_cast<std::size_t>(unit - 1));
    }

    // The zoom: "In", "Out" and the zoom display, in a group box without a title.
    ui::TGroupBox GroupBox4{this, "GroupBox4"};
    ui::TButton BTZoomIn{&GroupBox4, "BTZoomIn", "In"};
    ui::TButton BTZoomOut{&GroupBox4, "BTZoomOut", "Out"};
    ui::TStaticText STZoom{&GroupBox4, "STZoom", "1"};
    ui::TButton BTMoveLeft3{this, "BTMoveLeft3", "<<<-"};
    ui::TButton BTMoveLeft2{this, "BTMoveLeft2", "<<-"};
    ui::TButton BTMoveLeft1{this, "BTMoveLeft1", "<-"};
    ui::TButton BTMoveRight1{this, "BTMoveRight1", "->"};
    ui::TButton BTMoveRight2{this, "BTMoveRight2", "->>"};
    ui::TButton BTMoveRight3{this, "BTMoveRight3", "->>>"};
    ui::TRadioGroup GBLineWidth{this, "GBLineWidth", " Line Width "};
    ui::TGroupBox GBEnvironment{this, "GBEnvironment", "Environment"};
    ui::TLabel LabelBackground{&GBEnvironment, "LabelBackground", "Background"};
    ui::TLabel LabelLines{&GBEnvironment, "LabelLines", "Lines"};
    // The two colour swatches: the plots' background (black) and their marker lines (white).
    ui::TPanel ColorBackground{&GBEnvironment, "ColorBackground"};
    ui::TPanel ColorLines{&GBEnvironment, "ColorLines"};
    ui::TButton BitBtn1{this, "BitBtn1", "v"};

    // Unit 1 to 4.
    ui::TStringGrid& ChannelGrid(int unit);
    ui::TStaticText& UnitTypeText(int unit);
    ui::TButton& TabButton(int unit);
    RecordValueTable& ChannelTable(int unit) { return tables_.Values(unit); }

  private:
    void NotAvailable(const ui::TButton& button);
    // The colour the user confirms in the window's colour dialog; none when cancelled.
    std::optional<gfx::TColor> ChooseColour();
    // Why "Start" cannot start now; empty when it can.
    std::string StartRefusal() const;
    void SetFileButtonsEnabled(bool enabled);
    // "Update" and the six scroll buttons.
    void SetViewNavigationEnabled(bool enabled);
    // Construction steps of the channel tables and the read plan.
    void BuildChannelTables();
    void ShowChannelTable(int unit);
    void KeepSelectionShown(ui::TStringGrid& grid);
    void PlaceEditorOver(ui::TControl& editor, int unit, int col, int row, int width);
    // Opens the prefix editor over cell (`col`, `row`) of table `unit` when that cell is a unit
    // that takes a prefix; false when it opened nothing.
    bool OpenPrefixEditor(int unit, int col, int row);
    // Hides the Min/Max editor without the commit its focus loss makes.
    void HideRangeEditorQuietly();
    // An editor that has the focus gives it back to the channel table of the selected unit, where
    // the user was: a screen reader reads the cell.
    void FocusBackOnChannelTable(const ui::TControl& editor);
    void ShowRecordingInfo();
    // The next step of the reading "Load..." started, and what follows when it ends.
    void ContinueLoad();
    // What Load tells of a recording read with a damaged data or comment line: the line that was
    // not taken and why; empty for a whole recording.
    std::string DamageNote(const RecordedSamples& read) const;
    void ShowLoadProgress(int percent);
    void EndLoadProgress();
    // Load's steps after the file was read: the identity, each unit (false when the recording
    // has none on that channel), the modules, the samples.
    void ShowLoadedRecording(RecordedSamples samples);
    bool ShowLoadedUnit(int unit, const RecordingUnit& recorded);
    void ShowLoadedModules(const RecordingIdentity& loaded);

    comm::Sequencer& sequencer_;
    comm::RecorderCycle& cycle_;
    RecordTables& tables_;
    RecorderWindowHost& host_;
    rt::DateTimeFormat formats_;
    bool wideChannelView_ = false;
    bool overviewCollapsed_ = false;
    ChannelEditTarget editTarget_;
    bool hidingEditorQuietly_ = false;
    std::uint32_t lastColour_ = 0;
    std::array<std::unique_ptr<RecordedUnitTexts>, kUnitCount> recordedUnits_;
    // The recording "Load..." reads, and its file.
    std::unique_ptr<RecordingReader> reading_;
    std::string loadPath_;
    rt::TTimer loadTimer_;
};

}  // namespace pultrix
