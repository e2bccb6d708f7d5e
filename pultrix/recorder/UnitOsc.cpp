/*
 * Builds the recorder window. The constructor lays out every control, fills the plot surfaces with
 * the background colour and wires each event to its handler. The handlers start and stop a
 * recording, pace it and show what a loaded recording says about itself. Starting runs
 * StartRefusal, writes the header to the working file, locks the buttons, then starts a record job
 * on the sequencer whose callback opens the port, prepares the cycle and applies the sample time.
 * Stopping gives back the buttons and host locks and toggles the file group.
 */
#include "pultrix/recorder/UnitOsc.h"

#include "platform/runtime/UserInteraction.h"
#include "platform/text/Paths.h"
#include "platform/text/TextFile.h"
#include "pultrix/recorder/OscLayout.h"
#include "pultrix/recorder/RangeEdit.h"
#include "pultrix/recorder/SampleTime.h"

namespace pultrix {

namespace {

// One heading per column of the channel tables, in column order. BuildChannelTables writes them
// into each table's row 0, which it then hides.
constexpr const char* kChannelHeadings[kRecColumnCount] = {
    "Address", "Description", "Value", "Unit Prefix", "Unit", "Color", "Gain", "Digital", "Time",
    "Double",  "Trip",        "Min",   "Max",         "Raw",  "Old",   "VI",   "Draw"};

// The unit-prefix editor's items: the first character is the prefix written into the table.
const std::vector<std::string> kPrefixItems = {"\xb5   x10-6", "m   x10-3", "    x1", "k    x10+3",
                                               "M   x10+6"};

constexpr int kPlotWidth = 633;
constexpr int kPlotSurfaceHeight = 562;
// The surface height 562 is twice this 281, so each plot's bitmap holds two frames of its shown
// height.
constexpr int kPlotHeight = 281;
// The read plan's address and length columns.
constexpr int kPlanAddressWidth = 44;
constexpr int kPlanLengthWidth = 38;

}  // namespace

TFormOsc::RecordedUnitTexts::RecordedUnitTexts(ui::TControl* parent, int unit)
    : name(parent, "STType" + std::to_string(unit)),
      size(parent, "STSize" + std::to_string(unit)),
      version(parent, "STVersion" + std::to_string(unit)),
      dataFile(parent, "STDataFile" + std::to_string(unit)) {
    // The rows lie 20 pixels apart from top 90, so unit 1's row is at 90 and unit 4's at 150.
    const int top = 90 + 20 * (unit - 1);
    name.SetBounds(100, top, 150, 17);
    // The name text shares the size text's bounds and is hidden, which leaves the size in that
    // place. Only the size, version and data file texts get a sunken border.
    name.Hide();
    size.SetBounds(100, top, 150, 17);
    version.SetBounds(260, top, 80, 17);
    dataFile.SetBounds(350, top, 215, 17);
    for (ui::TStaticText* text : {&size, &version, &dataFile})
        text->SetBorderKind(ui::TBorderKind::Sunken);
}

TFormOsc::TFormOsc(ui::TForm& mdiParent, comm::Sequencer& sequencer, comm::RecorderCycle& cycle,
                   RecordTables& tables, RecorderWindowHost& host)
    : ui::TForm("FormOsc", ui::TFormStyle::MdiChild, &mdiParent),
      sequencer_(sequencer),
      cycle_(cycle),
      tables_(tables),
      host_(host),
      loadTimer_(&sequencer.Loop(), 1) {
    SetCaption("RunOnLine");
    SetBorderStyle(ui::TFormBorderStyle::Single);
    SetBorderIcons(ui::biSystemMenu | ui::biMinimize);
    SetColor(gfx::clBtnFace);
    // Set here, before the plot and strip bitmaps below are filled with this colour.
    ColorBackground.SetColor(gfx::clBlack);
    SetBounds(0, 0, kOscMinWidth, kOscMinHeight);

    TabControl1.SetBounds(0, 8, 350, 561);
    // The tab buttons lie over the control's own tabs on its right side.
    TabControl1.SetTabPosition(ui::TTabPosition::Right);
    TabControl1.SetTabWidth(56);
    TabControl1.SetTabs({"1", "2", "3", "4"});
    TabControl1.SetTabIndex(0);
    gfx::TFont fixed;
    fixed.Name = "Courier New";
    TabControl1.SetFont(fixed);
    MarkerBand.SetBounds(0, 0, 23, 561);
    BuildChannelTables();
    // The tab buttons stand 56 pixels apart and are 57 high, so they overlap by one pixel. The
    // first is 24 wide and the others 20. The unit type texts all share one place, and only unit
    // 1's is shown, matching tab index 0.
    for (int k = 1; k <= kUnitCount; ++k) {
        ui::TButton& tab = TabButton(k);
        tab.SetBounds(327, 56 * (k - 1), k == 1 ? 24 : 20, 57);
        tab.SetFont(fixed);
        tab.OnClick = [this, k] { BT_TabClick(k); };
        ui::TStaticText& type = UnitTypeText(k);
        type.SetBounds(24, 535, 81, 17);
        type.SetAlignment(ui::TAlignment::Center);
        type.SetBorderKind(ui::TBorderKind::Sunken);
        gfx::TFont blue = type.Font();
        blue.Color = gfx::clBlue;
        type.SetFont(blue);
        type.SetVisible(k == 1);
    }
    BT_Extend.SetBounds(350 - kExtendButtonInset, kExtendButtonTop, kExtendButtonWidth, 17);
    BT_Extend.Hide();
    BitBtn2.SetBounds(332, 240, 17, 33);
    BitBtn3.SetBounds(332, 280, 17, 33);
    Edit1.SetBounds(0, 0, 30, 22);
    Edit1.Hide();
    ComboBox1.SetBounds(0, 0, 61, 22);
    ComboBox1.SetItems(kPrefixItems);
    ComboBox1.SetKeysChoose(false);
    ComboBox1.Hide();

    // The plots' surfaces are twice as high as shown: the plotting switches between the two.
    // They and the overview strip are filled with the background colour until it draws.
    const std::pair<ui::TImage*, int> plots[] = {
        {&Image11, 2}, {&Image12, 2}, {&Image13, 288}, {&Image14, 288}};
    // Image11 and Image12 share the upper place and Image13 and Image14 the lower, with 12 and 14
    // starting hidden. Each shows 633 by 281 over a 633 by 562 bitmap.
    for (const auto& [image, top] : plots) {
        image->SetBounds(352, top, kPlotWidth, kPlotHeight);
        image->SetPicture(gfx::Bitmap(kPlotWidth, kPlotSurfaceHeight, ColorBackground.Color()));
    }
    Image12.Hide();
    Image14.Hide();
    ImageLegend.SetBounds(88, 648, 897, 113);
    ImageLegend.SetPicture(gfx::Bitmap(897, 113, ColorBackground.Color()));
    BTUpdate.SetBounds(16, 656, 57, 25);
    // SetViewNavigationEnabled turns the update button on and off together with the scroll
    // buttons.
    BTUpdate.SetEnabled(false);
    // The rubber band of the range selection in the strip.
    Bevel1.SetStyle(ui::TBevelKind::Raised);
    Bevel1.SetBounds(88, 648, 897, 113);
    Bevel1.Hide();

    GroupBoxRec.SetBounds(8, 576, 257, 60);
    BTStartRec.SetBounds(8, 16, 57, 25);
    // Start and stop begin disabled. BTStartRecClick and BTStopRecClick switch them against each
    // other.
    BTStartRec.SetEnabled(false);
    BTStopRec.SetBounds(72, 16, 57, 25);
    BTStopRec.SetEnabled(false);
    BTPauseRec.SetBounds(136, 16, 57, 25);
    BTPauseRec.Hide();
    LabelSampletime.SetBounds(140, 12, 70, 13);
    EditSampleRate.SetBounds(140, 28, 57, 21);
    LabelMs.SetBounds(202, 32, 20, 13);
    CheckBoxPEBB.SetBounds(8, 38, 100, 17);
    CheckBoxPEBB.Hide();

    GroupBoxFile.SetBounds(272, 576, 289, 60);
    BTLoad.SetBounds(8, 16, 57, 25);
    BTSave.SetBounds(68, 16, 49, 25);
    BTPrint.SetBounds(120, 16, 57, 25);
    BTPrintValue.SetBounds(180, 16, 57, 25);
    BTExpand.SetBounds(248, 16, 25, 25);
    STShowFile.SetBounds(8, 42, 230, 15);
    LoadProgress.SetBounds(8, 42, 170, 15);
    LoadProgress.Hide();
    BTLoadCancel.SetBounds(181, 39, 57, 19);
    BTLoadCancel.Hide();
    LabelUnit.SetBounds(100, 72, 80, 13);
    LabelVersion.SetBounds(260, 72, 80, 13);
    LabelDataFile.SetBounds(350, 72, 80, 13);
    // Each unit's texts are created with the file group box as their parent, at that unit's row.
    for (int k = 1; k <= kUnitCount; ++k)
        recordedUnits_[static_cast<std::size_t>(k - 1)] =
            std::make_unique<RecordedUnitTexts>(&GroupBoxFile, k);
    const std::pair<ui::TLabel*, ui::TStaticText*> identity[] = {
        {&LabelDate, &STDate}, {&LabelStartTime, &STStartTime}, {&LabelStopTime, &STEndTime}};
    int top = 180;
    for (const auto& [label, text] : identity) {
        label->SetBounds(8, top, 80, 13);
        text->SetBounds(100, top, 150, 17);
        text->SetBorderKind(ui::TBorderKind::Sunken);
        top += 20;
    }
    LabelComplFName.SetBounds(8, 244, 140, 13);
    EditFileName.SetBounds(8, 260, 561, 21);
    EditFileName.SetReadOnly(true);
    Memo1.SetBounds(8, 288, 561, 125);

    GroupBox4.SetBounds(576, 592, 177, 49);
    BTZoomIn.SetBounds(8, 16, 41, 25);
    BTZoomOut.SetBounds(56, 16, 41, 25);
    BTZoomOut.SetEnabled(false);  // the view starts at zoom 1
    STZoom.SetBounds(112, 20, 33, 17);
    STZoom.SetAlignment(ui::TAlignment::Center);
    STZoom.SetBorderKind(ui::TBorderKind::Sunken);
    // The scroll buttons stand 32 pixels apart, with a gap between them; their arrows are set
    // a size smaller, so that the longest ("<<<-") fits the small button.
    gfx::TFont arrows;
    arrows.Name = "Arial";
    arrows.Size = 7;
    // Six buttons at lefts 568, 600, 632, 664, 696 and 728, each 25 wide, leaving 7 pixels between
    // neighbours.
    int moveLeft = 568;
    for (ui::TButton* move :
         {&BTMoveLeft3, &BTMoveLeft2, &BTMoveLeft1, &BTMoveRight1, &BTMoveRight2, &BTMoveRight3}) {
        move->SetBounds(moveLeft, 576, 25, 17);
        move->SetFont(arrows);
        move->SetEnabled(false);
        moveLeft += 32;
    }
    GBLineWidth.SetBounds(760, 576, 78, 65);
    GBLineWidth.SetItems({"Thin", "Fat"});
    GBLineWidth.SetItemIndex(0);
    GBEnvironment.SetBounds(840, 576, 121, 65);
    LabelBackground.SetBounds(8, 18, 70, 13);
    LabelLines.SetBounds(8, 42, 70, 13);
    ColorBackground.SetBounds(80, 16, 33, 17);
    ColorBackground.SetColor(gfx::clBlack);
    ColorLines.SetBounds(80, 40, 33, 17);
    ColorLines.SetColor(gfx::clWhite);
    BitBtn1.SetBounds(968, 600, 17, 33);

    TabControl1.OnChange = [this] { TabControl1Change(); };
    BT_Extend.OnClick = [this] { BT_ExtendClick(); };
    BitBtn1.OnClick = [this] { BitBtn1Click(); };
    OnResize = [this] { FormResize(); };
    Edit1.OnChange = [this] { Edit1Change(); };
    Edit1.OnKeyDown = [this](int& key) { Edit1KeyDown(key); };
    Edit1.OnExit = [this] { Edit1Exit(); };
    ComboBox1.OnChange = [this] { ComboBox1Change(); };
    ComboBox1.OnKeyDown = [this](int& key) { ComboBox1KeyDown(key); };
    ComboBox1.OnExit = [this] { ComboBox1Exit(); };
    BTStartRec.OnClick = [this] { BTStartRecClick(); };
    BTStopRec.OnClick = [this] { BTStopRecClick(); };
    BTExpand.OnClick = [this] { BTExpandClick(); };
    EditSampleRate.OnChange = [this] { EditSampleRateChange(); };
    EditSampleRate.OnKeyDown = [this](int& key) { EditSampleRateKeyDown(key); };
    BTLoad.OnClick = [this] { BTLoadClick(); };
    BTLoadCancel.OnClick = [this] { BTLoadCancelClick(); };
    // Each tick continues a running load by one step. Ticks that find no load do nothing.
    loadTimer_.OnTimer = [this] {
        if (Loading())
            ContinueLoad();
    };
    BTSave.OnClick = [this] { BTSaveClick(); };
    BTPrint.OnClick = [this] { BTPrintClick(); };
    BTPrintValue.OnClick = [this] { BTPrintValueClick(); };
    BTUpdate.OnClick = [this] { OscPlotHooks::Run(Plot.DrawOverview); };
    ColorBackground.OnMouseDown = [this](ui::TMouseButton, int, int) {
        ColorBackgroundMouseDown();
    };
    ColorLines.OnMouseDown = [this](ui::TMouseButton, int, int) { ColorLinesMouseDown(); };
    // The plot view's own buttons come with the curve plotting.
    for (ui::TButton* button :
         {&BTPauseRec, &BTZoomIn, &BTZoomOut, &BTMoveLeft3, &BTMoveLeft2, &BTMoveLeft1,
          &BTMoveRight1, &BTMoveRight2, &BTMoveRight3, &BitBtn2, &BitBtn3})
        button->OnClick = [this, button] { NotAvailable(*button); };
    // Runs after every caption is set. BTExpandClick runs it again after changing BTExpand's
    // caption.
    NameButtonsByWhatTheyDo();
}

// Each unit's table gets its headings in a hidden row 0, and its grid gets handlers that carry the
// unit number k. Then the read plan gets its headings ("Block", then five Address/Length pairs)
// and its grid, and ShowChannelTables runs last.
void TFormOsc::BuildChannelTables() {
    for (int k = 1; k <= kUnitCount; ++k) {
        RecordValueTable& table = ChannelTable(k);
        for (int c = 0; c < kRecColumnCount; ++c)
            table.SetCell(c, 0, kChannelHeadings[c]);
        table.SetRowShown(0, false);
        ui::TStringGrid& grid = ChannelGrid(k);
        // The tables show their texts in the window's font, not in the tab control's fixed
        // pitch, so that channel names fit their column.
        grid.SetFont(Font());
        grid.SetColCount(kRecColumnCount - 1);
        grid.SetFixedCols(0);
        grid.SetFixedRows(0);
        grid.SetDefaultRowHeight(kRecordRowHeight);
        grid.SetGridLineWidth(0);
        grid.SetScrollBars(ui::TScrollStyle::None);
        for (const ColumnWidth& c : kNarrowColumns)
            grid.SetColWidth(c.column, c.width);
        for (int column : kNarrowHiddenColumns)
            grid.SetColWidth(column, 0);
        grid.SetBounds(24, 8, kNarrowTableWidth, 520);
        // Only unit 1's grid starts visible, because tab index 0 is selected.
        grid.SetVisible(k == 1);
        // Each handler captures k, so one handler body serves every unit's grid.
        grid.OnSelectCell = [this, k](int col, int row, bool&) {
            StringGridSelectCell(k, col, row);
        };
        grid.OnMouseDown = [this, k](ui::TMouseButton, int x, int y) {
            ChannelGridMouseDown(k, x, y);
        };
        grid.OnKeyDown = [this, k](int& key) { ChannelGridKeyDown(k, key); };
        grid.OnSpokenText = [this, k](int col, int row) { return SpokenChannelCell(k, col, row); };
    }
    auto& plan = tables_.blocks.Grid();
    plan.SetCell(0, 0, "Block");
    // Pair 0 heads columns 1 and 2, and pair 4 heads columns 9 and 10.
    for (int pair = 0; pair < 5; ++pair) {
        plan.SetCell(1 + 2 * pair, 0, "Address");
        plan.SetCell(2 + 2 * pair, 0, "Length");
    }
    StringGrid11.SetBounds(612, 72, 345, 137);
    StringGrid11.SetFont(Font());
    StringGrid11.SetColCount(RecordBlockTable::kColumnCount);
    StringGrid11.SetRowCount(16);
    // Every unit's and the modules' address and length columns are wide enough for their
    // headings and five-digit addresses.
    StringGrid11.SetDefaultColWidth(32);
    // Odd columns 1 to 9 take the address width and even columns 2 to 10 the length width. Column
    // 0 keeps the default 32.
    for (int c = 1; c <= 10; ++c)
        StringGrid11.SetColWidth(c, c % 2 == 1 ? kPlanAddressWidth : kPlanLengthWidth);
    StringGrid11.Hide();
    Label2.SetBounds(720, 24, 30, 13);
    Label2.Hide();
    ShowChannelTables();
}

ui::TStringGrid& TFormOsc::ChannelGrid(int unit) {
    ui::TStringGrid* grids[] = {&StringGrid1, &StringGrid2, &StringGrid3, &StringGrid4};
    // An out-of-range unit is clamped, so 0 gives StringGrid1 and any unit above kUnitCount gives
    // the grid of unit kUnitCount.
    return *grids[std::clamp(unit, 1, kUnitCount) - 1];
}

ui::TStaticText& TFormOsc::UnitTypeText(int unit) {
    ui::TStaticText* texts[] = {&OscSTType1, &OscSTType2, &OscSTType3, &OscSTType4};
    return *texts[std::clamp(unit, 1, kUnitCount) - 1];
}

ui::TButton& TFormOsc::TabButton(int unit) {
    ui::TButton* buttons[] = {&BT_Tab1, &BT_Tab2, &BT_Tab3, &BT_Tab4};
    return *buttons[std::clamp(unit, 1, kUnitCount) - 1];
}

void TFormOsc::NotAvailable(const ui::TButton& button) {
    if (OnNotAvailable)
        OnNotAvailable(button.Caption());
}

std::string TFormOsc::WorkingFilePath() const {
    return txt::JoinPath(host_.ProgramDirectory(), kWorkingRecordingName);
}

// The checks run in this order, and the first that fails gives the message. An empty result lets
// the recording start.
std::string TFormOsc::StartRefusal() const {
    if (!ComputeSampleTiming(EditSampleRate.Text(), tables_.blocks.BlocksTotal()))
        return "The sample time \"" + EditSampleRate.Text() +
               "\" is not a whole number of milliseconds.";
    // A first unit column of 0 counts as no identified unit.
    if (cycle_.FirstUnitColumn(0) == 0)
        return "No unit is identified: there is nothing to record.";
    if (tables_.blocks.BlocksTotal() == 0)
        return "No register block is defined for the identified units.";
    const int pending = sequencer_.State().PendingCommand;
    // Refuses only while a handshake command is pending and the sequencer is either busy or its
    // send timer is still enabled.
    if (comm::HandshakeStep(pending) != 0 &&
        (sequencer_.Busy() || sequencer_.TimerSend().Enabled()))
        return "A unit is being identified; start the recording when it is done.";
    // The load would change the tables and the channels the recording reads.
    if (Loading())
        return "A recording is being loaded; start the recording when it is shown or cancelled.";
    return {};
}

void TFormOsc::SetFileButtonsEnabled(bool enabled) {
    BTLoad.SetEnabled(enabled);
    BTSave.SetEnabled(enabled);
}

void TFormOsc::SetViewNavigationEnabled(bool enabled) {
    for (ui::TButton* button : {&BTUpdate, &BTMoveLeft1, &BTMoveLeft2, &BTMoveLeft3, &BTMoveRight1,
                                &BTMoveRight2, &BTMoveRight3})
        button->SetEnabled(enabled);
}

void TFormOsc::BTStartRecClick() {
    // A refusal is shown and nothing else changes: no file is written and no button changes state.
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
    // Removes that trailing blank. This relies on DateTimeText returning text that ends with it.
    date.pop_back();
    const std::string path = WorkingFilePath();
    // The header goes to disk before any button or lock changes, so a file that cannot be created
    // leaves the window as it was.
    if (!txt::WriteTextLines(path, RecordingHeader(date, units, CheckBoxPEBB.Checked(),
                                                   tables_.pebb, tables_.values))) {
        rt::ShowMessage("The recording file " + path + " cannot be created.");
        return;
    }

    BTStartRec.SetEnabled(false);
    BTStopRec.SetEnabled(true);
    BTPauseRec.SetEnabled(true);
    CheckBoxPEBB.SetEnabled(false);
    // Loading or saving now would change the tables and the file the recording writes.
    SetFileButtonsEnabled(false);
    host_.SetRecordingLocks(true);
    // Info is cleared and then shown, so the file group's fields stand blank while recording.
    Info.Clear();
    ShowRecordingInfo();
    // The view's navigation waits for the next load.
    SetViewNavigationEnabled(false);
    BlankOverviewStrip();

    // The job's callback opens port '1' only when channel 1 is active. It then prepares the cycle
    // before the sample time sets the send interval.
    sequencer_.StartJob({.command = comm::kRecord}, [this] {
        if (sequencer_.Host().Channel(1).Active)
            sequencer_.OpenChannelPort('1');
        cycle_.PrepareStart();
        ApplySampleTime();
    });
}

void TFormOsc::BlankOverviewStrip() {
    gfx::TCanvas& strip = ImageLegend.Canvas();
    // Fills the whole strip with a solid brush in the background colour, covering whatever
    // overview was drawn there.
    strip.Brush.Color = ColorBackground.Color();
    strip.Brush.Style = gfx::BrushStyle::Solid;
    strip.FillRect({0, 0, ImageLegend.Width(), ImageLegend.Height()});
}

// Undoes BTStartRecClick's button states and host locks, and the pause button stays disabled.
// BTExpandClick then toggles the file group: it expands the group when collapsed and collapses it
// when open.
void TFormOsc::BTStopRecClick() {
    BTStopRec.SetEnabled(false);
    BTPauseRec.SetEnabled(false);
    BTStartRec.SetEnabled(true);
    CheckBoxPEBB.SetEnabled(true);
    SetFileButtonsEnabled(true);
    host_.SetRecordingLocks(false);
    BTExpandClick();
}

void TFormOsc::ApplySampleTime() {
    const int blocks = tables_.blocks.BlocksTotal();
    auto timing = ComputeSampleTiming(EditSampleRate.Text(), blocks);
    // A text that is no integer falls back to "250". With two blocks that is 125 per block and an
    // interval of (250 - 160) / 2 = 45.
    if (!timing)
        timing = ComputeSampleTiming("250", blocks);
    // The corrected text is written back, so a raised sample time shows in the field.
    EditSampleRate.SetText(timing->text);
    // No interval of 0: the timer would never tick.
    if (timing->interval > 0)
        sequencer_.SetSendInterval(static_cast<unsigned>(timing->interval));
}

void TFormOsc::EditSampleRateChange() {
    const std::string filtered = FilterSampleTime(EditSampleRate.Text());
    // Sets the text only when the filter changed it. If SetText raises OnChange again, the second
    // pass finds the text already filtered and stops.
    if (filtered != EditSampleRate.Text())
        EditSampleRate.SetText(filtered);
}

void TFormOsc::EditSampleRateKeyDown(int& key) {
    // Only Return applies the sample time, and other keys pass through untouched.
    if (key != ui::keys::Return)
        return;
    // An invalid text is reported and left in the field, and the send interval keeps its value.
    if (!ComputeSampleTiming(EditSampleRate.Text(), tables_.blocks.BlocksTotal())) {
        rt::ShowMessage("The sample time \"" + EditSampleRate.Text() +
                        "\" is not a whole number of milliseconds.");
        return;
    }
    ApplySampleTime();
}

void TFormOsc::BTExpandClick() {
    // The caption shows the state: "->" means collapsed and "X" expanded.
    if (BTExpand.Caption() == "->") {
        // When expanded, the group covers part of the plots and is brought to the front.
        GroupBoxFile.SetBounds(264, 212, 577, 421);
        BTExpand.SetCaption("X");
        BTExpand.SetLeft(540);
        GroupBoxFile.BringToFront();
    } else {
        // The collapsed group sits 96 pixels above the window's bottom when overviewCollapsed_ is
        // set, else 226. For a height of 800 and an uncollapsed overview, its top is 574.
        const int top = Height() - (overviewCollapsed_ ? 96 : 226);
        GroupBoxFile.SetBounds(272, top, 289, 60);
        BTExpand.SetCaption("->");
        BTExpand.SetLeft(248);
    }
    NameButtonsByWhatTheyDo();
}

void TFormOsc::BTPrintClick() {
    if (OnPrintCurves)
        OnPrintCurves();
}

void TFormOsc::BTPrintValueClick() {
    if (OnPrintValues)
        OnPrintValues();
}

void TFormOsc::ShowRecordingInfo() {
    // Each unit's row shows the entry of Info's arrays at index unit - 1.
    STDate.SetCaption(Info.date);
    for (int k = 1; k <= kUnitCount; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        RecordedUnitTexts& row = RecordedUnitRow(k);
        row.name.SetCaption(Info.deviceNames[i]);
        row.size.SetCaption(Info.types[i]);
        row.version.SetCaption(Info.versions[i]);
        row.dataFile.SetCaption(Info.dataFiles[i]);
    }
    STStartTime.SetCaption(Info.startTime);
    STEndTime.SetCaption(Info.endTime);
    EditFileName.SetText(Info.path);
    STShowFile.SetCaption(Info.name);
    std::string comment;
    // Comment lines are joined with CRLF between them and none after the last, so {"a", "b"} gives
    // "a\r\nb".
    for (std::size_t i = 0; i < Info.comment.size(); ++i)
        comment += (i == 0 ? "" : "\r\n") + Info.comment[i];
    Memo1.SetText(comment);
}

}  // namespace pultrix
