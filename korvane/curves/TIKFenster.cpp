/*
 * Builds and runs the actual-value curve window. The constructor sets the caption and bounds,
 * installs the language file's curve menu, binds the commands and their enablers, and sets up the
 * replaceable hooks. On a connected drive it also does a first exchange with it. SetupWindow then
 * lays out the bottom panel and its controls, loads the curve settings, creates the diagrams and
 * paints them all. Menu clicks and the record button both go through Execute. The layout fields
 * that LayoutFrame, ArrangeDiagrams and PrepareDiagramDCs fill in are read later by the painting
 * methods.
 */
#include "korvane/curves/TIKFenster.h"

#include <cstdio>
#include <memory>

#include "korvane/curves/CurvePlot.h"
#include "korvane/curves/CurveSettings.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TSprache.h"
#include "korvane/windows/TTerminal.h"
#include "platform/os/ThreadPriority.h"
#include "platform/runtime/EventLoop.h"
#include "platform/runtime/MessageBoxStyle.h"

namespace korvane {

namespace {

constexpr int kTitleText = 13350, kRecordText = 13351, kRepeatText = 13375, kTriggerText = 13392,
              kDurationText = 13371, kIntervalText = 13372;
constexpr int kStatusId = 101;
// The bottom panel: where it begins, and its least height (its controls stand from 37 pixels
// above its middle to 30 below it).
constexpr int kPanelLeft = 100;
// With 76, q is 38, so the record button's top lies 1 pixel below the panel's top and the trigger
// box's bottom 8 pixels above the window's bottom.
constexpr int kLeastPanelHeight = 76;

}  // namespace

// Diagram names count from one, so index 0 becomes Diagram1.
TIKDiagramm::TIKDiagramm(ui::TControl* frame, int index)
    : ui::TImage(frame, "Diagram" + std::to_string(index + 1)) {}

TIKFenster::TIKFenster(ui::TForm* mainWindow, TSprache& language, TSystemSettings& settings,
                       TQLT* drive, rt::EventLoop& clock)
    : ui::TForm("TIKFenster"),
      language_(language),
      settings_(settings),
      drive_(drive),
      clock_(clock),
      record_(this, "Record"),
      repeat_(this, "Repeat"),
      trigger_(this, "Trigger"),
      ioStatus_(this, "IoStatus"),
      panel_(this, "Panel") {
    SetCaption(language_.Text(kTitleText));
    SetCodeChangeEvents(false);
    SetBorderIcons(0x1);  // system menu only: no minimise or maximise box
    // With a main window the curve window covers it exactly; without one it takes a fixed 1024 by
    // 740 from the top left corner.
    if (mainWindow)
        SetBounds(mainWindow->Left(), mainWindow->Top(), mainWindow->Width(), mainWindow->Height());
    else
        SetBounds(0, 0, 1024, 740);
    SetUpMenu();
    BindCommands();
    SetUpHooks();
    PrepareDrive();
}

// The menu is detached before the member menu_ frees it, so the form keeps no pointer into a
// destroyed menu; the close hook captures this and is dropped too.
TIKFenster::~TIKFenster() {
    SetMenu(nullptr);
    OnCloseQuery = nullptr;
}

void TIKFenster::SetUpMenu() {
    const LanguageData* data = language_.Library();
    // Static, so the references given to TemplateMenu stay valid for the program's life when the
    // language library has no curve menu.
    static const ui::MenuTemplate kNoMenu;
    static const std::vector<ui::AcceleratorEntry> kNoKeys;
    const ui::MenuTemplate* menu = &kNoMenu;
    if (data && data->menus.count(kCurveMenu))
        menu = &data->menus.at(kCurveMenu);
    menu_ = std::make_unique<ui::TemplateMenu>(*menu, kNoKeys,
                                               [this](int command) { Execute(command); });
    // Before the menu opens, each item takes its enabled state from its command's enabler, and
    // every item is greyed while a pass records; a check mark is only set when the enabler gives
    // one.
    menu_->OnPopup = [this] {
        for (const auto& [item, command] : menu_->Commands()) {
            const ui::TCommandEnabler state = CommandState(command);
            item->SetEnabled(state.Enabled() && !recording_);
            if (state.Checked())
                item->SetChecked(*state.Checked());
        }
    };
    SetMenu(&menu_->Menu());
}

void TIKFenster::BindCommands() {
    commands_.Bind(kCmLoad, [this] { LoadCurveFile(); });
    commands_.Bind(kCmSave, [this] { SaveCurveFile(); });
    commands_.Bind(kCmPrint, [this] { PrintCurves(); });
    // Both print command numbers lead to the same printout.
    commands_.Bind(kCmPrint2, [this] { PrintCurves(); });
    commands_.Bind(kCmExit, [this] { ExitCurveWindow(); });
    commands_.Bind(kCmDiagramCount, [this] { SetDiagramCount(); });
    commands_.Bind(kCmTimeBase, [this] { EditTimeBase(); });
    // One edit command per possible diagram: diagram 0's is always enabled, diagram d's only while
    // the setup has more than d diagrams, so with 3 diagrams d = 3 and up are disabled.
    for (int d = 0; d < kMaxDiagrams; ++d) {
        commands_.Bind(kCmFirstDiagram + d, [this, d] { EditDiagramCurves(d); });
        commands_.BindEnabler(kCmFirstDiagram + d, [this, d](ui::TCommandEnabler& e) {
            e.Enable(d == 0 || setup_.DiagramCount() > d);
        });
    }
    commands_.Bind(kCmTerminal, [this] { OpenTerminal(); });
    commands_.BindEnabler(kCmTerminal, [this](ui::TCommandEnabler& e) {
        e.Enable(drive_ != nullptr && Series207x());
    });
    commands_.Bind(kCmRecord, [this] { RecordCurves(); });
    // An empty handler still counts as handled, so CommandState enables this command.
    commands_.Bind(kCmRepeat, [] {});
    commands_.Bind(kCmIoStatus, [this] { ToggleIoStatus(); });
    commands_.BindEnabler(kCmIoStatus, [this](ui::TCommandEnabler& e) { e.SetCheck(ioDisplay_); });

    // The record button goes through Execute like the menu command, so the recording gate and the
    // enabler apply to both.
    record_.OnClick = [this] { Execute(kCmRecord); };
    OnCloseQuery = [this](bool& canClose) { AskToSaveOnClose(canClose); };
}

void TIKFenster::SetUpHooks() {
    // Any out-of-range number, -1 included, gives the panel's canvas, which is how PaintPanel's
    // Canvas(-1) reaches the panel.
    CanvasOf = [this](int d) -> gfx::TCanvas& {
        if (d < 0 || d >= static_cast<int>(diagrams_.size()))
            return panel_.Canvas();
        return diagrams_[static_cast<std::size_t>(d)]->Canvas();
    };
    RunModal = [](ui::TDialog& dialog) { return dialog.Execute(); };
    StopRequested = [this] { return DefaultStopRequested(); };
    // The priority guard sits in a shared slot captured by both lambdas, so RestorePriority
    // releases exactly the guard RaisePriority made, even if the hooks are copied.
    auto raised = std::make_shared<std::unique_ptr<os::RaisedThreadPriority>>();
    RaisePriority = [raised] {
        // Success is judged by the thread's nice value: a lower value after the guard is made
        // means the raise was granted.
        const int before = os::CurrentThreadNice();
        *raised = std::make_unique<os::RaisedThreadPriority>();
        return os::CurrentThreadNice() < before;
    };
    RestorePriority = [raised] { raised->reset(); };
}

void TIKFenster::PrepareDrive() {
    if (!drive_)
        return;
    if (Series207x()) {
        drive_->ReadErrorState();
        // Drains what the drive has queued, 128 bytes per fetch, until a fetch returns nothing;
        // the buffer has one byte to spare.
        char buffer[129];
        while (drive_->FetchReceived(buffer, 128) > 0) {
        }
    } else {
        // Reads logical value 19 for the data set, then value 91 from that data set; the session
        // takes the result only if both reads return 0.
        int dataSet = 0;
        int pfreq = 0;
        if (drive_->ReadLogicalInt(19, 0, &dataSet) == 0 &&
            drive_->ReadLogicalInt(91, dataSet, &pfreq) == 0)
            settings_.Session.TakeFrequencyCode(pfreq);
    }
}

bool TIKFenster::Series207x() const {
    // Family 0 is the other series; any nonzero family counts as 207x.
    return settings_.Session.DriveFamily != 0;
}

int TIKFenster::Ask(int number, int textId) {
    return language_.NumberedMessageBox(13952, number, textId, rt::MB_YESNO | rt::MB_ICONQUESTION);
}

gfx::TCanvas& TIKFenster::Canvas(int diagram) {
    return CanvasOf(diagram);
}

// Returns null for every index that has no diagram, so callers draw with size 0.
TIKDiagramm* TIKFenster::Diagram(int d) const {
    return d >= 0 && d < static_cast<int>(diagrams_.size())
               ? diagrams_[static_cast<std::size_t>(d)].get()
               : nullptr;
}

bool TIKFenster::Execute(int command) {
    // While a pass runs only the record command gets through, so the record button can stop the
    // pass and nothing else starts.
    if (recording_ && command != kCmRecord)
        return false;
    const ui::TCommandEnabler state = CommandState(command);
    if (!state.Enabled())
        return false;
    return commands_.Execute(command);
}

// An enabler bound to the command decides its state; when Evaluate reports none, the command is
// enabled exactly when it has a handler.
ui::TCommandEnabler TIKFenster::CommandState(int command) const {
    ui::TCommandEnabler state(command);
    if (!commands_.Evaluate(state))
        state.Enable(commands_.Handles(command));
    return state;
}

void TIKFenster::SetupWindow() {
    clientWidth_ = ClientWidth();
    clientHeight_ = ClientHeight();
    // LayoutFrame must come first: ArrangeDiagrams, run from LoadCurveSettings, divides the height
    // above panelHeight_.
    LayoutFrame();
    LoadCurveSettings();
    // Example with panelHeight_ 76: q is 38, left is 3 and width is 97, so the three controls fill
    // x 3 to 100 and end where the panel begins.
    const int q = panelHeight_ / 2;
    const int left = std::max(q - 35, 0);
    // 100 wide, but ending where the panel begins.
    const int width = std::min(100, kPanelLeft - left);
    record_.SetBounds(left, clientHeight_ - q - 37, width, 23);
    record_.SetCaption(language_.Text(kRecordText));
    repeat_.SetBounds(left, clientHeight_ - q - 12, width, 20);
    repeat_.SetCaption(language_.Text(kRepeatText));
    trigger_.SetBounds(left, clientHeight_ - q + 10, width, 20);
    trigger_.SetCaption(language_.Text(kTriggerText));
    // The status label fills the bottom right 250 by 50 pixels, 25 above the bottom edge, and
    // stays hidden until ToggleIoStatus shows it.
    ioStatus_.SetBounds(clientWidth_ - 250, clientHeight_ - 75, 250, 50);
    ioStatus_.Tag = kStatusId;
    ioStatus_.SetCaption("");
    record_.SetEnabled(drive_ != nullptr);
    repeat_.SetEnabled(drive_ != nullptr);
    trigger_.SetEnabled(drive_ != nullptr && Series207x());
    ioStatus_.SetEnabled(false);
    ioStatus_.Hide();
    repeat_.SetChecked(false);
    trigger_.SetChecked(false);
    PaintAll();
}

void TIKFenster::LayoutFrame() {
    // A text height of 0 is raised to 1, so the multiples taken of it below stay positive.
    textHeight_ = std::max(Canvas(-1).TextHeight("X"), 1);
    // 4.75 text heights, and never less than the record button, the repeat box and the trigger
    // box beside it need, as the text height of the font the layout was made for (16 pixels)
    // gives: a smaller font would put the button under the diagrams and the trigger box on the
    // window's edge.
    panelHeight_ = std::max(static_cast<int>(4.75 * textHeight_), kLeastPanelHeight);
    // Runs from x 100 to clientWidth_ - 250, where the status label begins; the panel's top is
    // kept at 0 or below.
    panel_.SetBounds(kPanelLeft, std::max(clientHeight_ - panelHeight_, 0),
                     std::max(clientWidth_ - 350, 1), panelHeight_);
    panel_.ClearPicture();
    // Curve names go in two rows of three: x at one, two or three quarters of (width - 400), y one
    // text height down for curves 0 to 2 and 3.25 for the rest; a width of 1000 gives x 150, 300
    // and 450.
    for (int k = 0; k < kMaxCurves; ++k)
        valuePos_[static_cast<std::size_t>(k)] = {
            (k % 3 + 1) * ((clientWidth_ - 400) / 4),
            k < 3 ? textHeight_ : static_cast<int>(3.25 * textHeight_)};
}

// Existing images are kept: surplus ones are destroyed, missing ones created, and each gets an
// equal slice of the height above the panel; height 740 with panel 76 and 3 diagrams gives 221
// pixels at y 0, 221 and 442.
void TIKFenster::ArrangeDiagrams() {
    const int count = std::clamp(setup_.DiagramCount(), 0, kMaxDiagrams);
    if (static_cast<int>(diagrams_.size()) > count)
        diagrams_.resize(static_cast<std::size_t>(count));
    const int height =
        count > 0 ? static_cast<int>(static_cast<double>(clientHeight_ - panelHeight_) / count) : 0;
    for (int i = 0; i < count; ++i) {
        if (i >= static_cast<int>(diagrams_.size()))
            diagrams_.push_back(std::make_unique<TIKDiagramm>(this, i));
        // A zero count leaves no diagrams; a slice rounding to 0 is kept at 1 pixel.
        diagrams_[static_cast<std::size_t>(i)]->SetBounds(0, i * height, clientWidth_,
                                                          std::max(height, 1));
        diagrams_[static_cast<std::size_t>(i)]->ClearPicture();
    }
}

void TIKFenster::PrepareDiagramDCs() {
    // All diagrams share the first one's size, so the plot area is computed once; without diagrams
    // the width is the client width and the height 0.
    const int w = diagrams_.empty() ? clientWidth_ : diagrams_[0]->Width();
    const int h = diagrams_.empty() ? 0 : diagrams_[0]->Height();
    const gfx::TSize plot = PlotSize(w, h);
    plotWidth_ = plot.Width;
    plotHeight_ = plot.Height;
}

void TIKFenster::LoadCurveSettings() {
    // Reads the section of the current series from the ini file, then rebuilds the diagrams and
    // the plot size for its diagram count.
    korvane::LoadCurveSettings(setup_, CurveSection(Series207x()), settings_.Profile.IniPath,
                               settings_.Profile.DataFilePath);
    ArrangeDiagrams();
    PrepareDiagramDCs();
}

void TIKFenster::SaveCurveSettings() {
    const std::string& ini = settings_.Profile.IniPath;
    ReportUnsavedSettings(
        &language_, ini,
        korvane::SaveCurveSettings(setup_, CurveSection(Series207x()), ini, Series207x()));
}

void TIKFenster::ClearSamples() {
    samples_.clear();
    samples_.reserve(11);
}

void TIKFenster::PaintDiagram(int d) {
    gfx::TCanvas& canvas = Canvas(d);
    const TIKDiagramm* diagram = Diagram(d);
    const int w = diagram ? diagram->Width() : 0;
    const int h = diagram ? diagram->Height() : 0;
    // Each diagram is cleared to white first, then drawn with the window's plot size,
    // setup_.Messdauer and the series flag.
    canvas.Brush = {gfx::clWhite, gfx::BrushStyle::Solid};
    canvas.FillRect({0, 0, w, h});
    korvane::PaintDiagram(canvas, {w, h, plotWidth_, plotHeight_, setup_.Messdauer, Series207x()},
                          setup_, d, samples_);
}

void TIKFenster::PaintPanel() {
    gfx::TCanvas& canvas = Canvas(-1);
    const int h = textHeight_;
    const int ox = 10, oy = static_cast<int>(0.25 * h);
    canvas.Brush = {gfx::clWhite, gfx::BrushStyle::Solid};
    canvas.FillRect({0, 0, panel_.Width(), panel_.Height()});
    canvas.Brush.Style = gfx::BrushStyle::Clear;
    canvas.Font.Color = gfx::clBlack;
    char text[64];
    // Left column: two headings, each with its value one text height lower and 20 pixels in:
    // setup_.Messdauer with three decimals, then setup_.Messintervall as an unsigned number.
    canvas.TextOut(ox, oy, language_.Text(kDurationText));
    std::snprintf(text, sizeof text, "%.3f  ", static_cast<double>(setup_.Messdauer));
    canvas.TextOut(ox + 20, oy + h, text);
    canvas.TextOut(ox, oy + static_cast<int>(2.25 * h), language_.Text(kIntervalText));
    std::snprintf(text, sizeof text, "%u ", static_cast<unsigned>(setup_.Messintervall));
    canvas.TextOut(ox + 20, oy + static_cast<int>(3.25 * h), text);
    const int curves = std::min(setup_.CurveCount(), kMaxCurves);
    for (int k = 0; k < curves; ++k) {
        CurveSlot& curve = *setup_.Curve(k);
        // Colours are set here as odd palette numbers: curve 0 gets 1 and curve 2 gets 5.
        curve.CurveColour = 2 * k + 1;
        canvas.Font.Color = PaletteColour(curve.CurveColour);
        const gfx::TPoint at = valuePos_[static_cast<std::size_t>(k)];
        // The name and its bracketed unit stand one text height above the curve's value position.
        canvas.TextOut(ox + at.X, oy + at.Y - h, curve.Designator + " [" + curve.Unit + "]");
    }
}

void TIKFenster::PaintAll() {
    // The frame before its diagrams: its panel gives every curve its colour, which the
    // diagrams' scale labels are written in.
    PaintPanel();
    for (int d = 0; d < static_cast<int>(diagrams_.size()); ++d)
        PaintDiagram(d);
}

void TIKFenster::ToggleIoStatus() {
    // Keeps the menu check, the label's enabled state and its visibility in step; the label's text
    // is only filled when the display turns on.
    ioDisplay_ = !ioDisplay_;
    if (auto* item = menu_->ItemOf(kCmIoStatus))
        item->SetChecked(ioDisplay_);
    ioStatus_.SetEnabled(ioDisplay_);
    ioStatus_.SetVisible(ioDisplay_);
    if (ioDisplay_)
        ShowIoStatus();
}

void TIKFenster::OpenTerminal() {
    // One terminal at a time: while terminalOpen_ is nonzero nothing happens; its address goes to
    // the terminal, and a new terminal replaces the previous object in terminal_.
    if (terminalOpen_)
        return;
    terminal_ = std::make_unique<TTerminal>(this, language_, settings_, drive_, &terminalOpen_);
    terminal_->Create();
    terminalOpen_ = 1;
}

void TIKFenster::AskToSaveOnClose(bool& canClose) {
    // Closing is refused while a pass runs. A close started by ExitCurveWindow, or one with
    // nothing unsaved, goes ahead. Otherwise a yes saves the curve file, and the close proceeds
    // only if that save succeeded; a no leaves canClose as it came.
    if (recording_) {
        canClose = false;
        return;
    }
    if (exiting_ || recordingSaved_)
        return;
    if (Ask(1200, 13353) == rt::IDYES) {
        SaveCurveFile();
        canClose = recordingSaved_;
    }
}

void TIKFenster::ExitCurveWindow() {
    // An unsaved recording is offered for saving first, and the exit stops if that save did not
    // succeed; then the curve settings are offered.
    if (!recordingSaved_ && Ask(1200, 13353) == rt::IDYES) {
        SaveCurveFile();
        if (!recordingSaved_)
            return;
    }
    if (Ask(1201, 13354) == rt::IDYES)
        SaveCurveSettings();
    // Set around Close so the close query does not ask about the recording a second time.
    exiting_ = true;
    Close();
    exiting_ = false;
}

}  // namespace korvane
