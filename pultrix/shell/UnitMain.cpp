/*
 * Builds and runs the program's main MDI window. The constructor binds the Modbus master to the
 * program's event loop, hands the port and master to the command sequencer, and builds the menu,
 * layout and stored pictures. It then copies the registry defaults into the test panel and starts
 * two timers. TimerInit fires once to run the start-up, and TimerView polls the sequencer every
 * 100 ms, mirroring its log, selected line and frame fields into the window. Most menu handlers
 * only forward to windows held by the program object, some choosing the Parameter window's source
 * first. Closing may save the settings, then clears the language list and closes the port.
 */
#include "pultrix/shell/UnitMain.h"

#include <algorithm>

#include "platform/runtime/EventLoop.h"
#include "platform/text/NumberText.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Mnemonic.h"
#include "pultrix/shell/Pictures.h"
#include "pultrix/shell/PultrixProgram.h"
#include "pultrix/shell/TestPanelDefaults.h"

namespace pultrix {

namespace {

// The log's left edge: DockCommLog keeps it and sizes the log's width from it.
constexpr int kLogLeft = 3;
// Three lines of the log in its bold font, with the list's frame.
constexpr int kLogHeight = 57;
// Between the log's right end and "Clear".
constexpr int kClearGap = 8;
// The frame fields at the top of the client area, and the strip they take from the work windows
// while they are shown.
constexpr int kFrameFieldTop = 3;
constexpr int kFrameStrip = 27;

}  // namespace

// Port and Master are declared before Sequencer in the class, so both are built by the time
// Sequencer takes them.
TFormMain::TFormMain(PultrixProgram& program)
    : ui::TForm("FormMain", ui::TFormStyle::MdiForm),
      Master(program.Loop),
      Sequencer(program.Host, program.Host, Port, program.Unit.Link, Master, program.Loop),
      program_(program) {
    SetCaption("Pultrix");
    SetColor(gfx::clWhite);
    SetBounds(0, 0, 1004, 728);
    SetMainForm(true);
    SetMenu(&MainMenu1);
    BuildMenu();
    LayOut();
    LoadStoredPictures();

    TimerInit.Name = "TimerInit";
    TimerInit.SetInterval(500);
    TimerInit.OnTimer = [this] { TimerInitTimer(); };
    TimerView.Name = "TimerView";
    TimerView.SetInterval(100);
    TimerView.OnTimer = [this] { RefreshCommView(); };
    Main_BT_Clear.OnClick = [this] { Main_BT_ClearClick(); };
    OnResize = [this] { FormResize(); };
    OnClose = [this](ui::TCloseAction& action) { FormClose(action); };

    FormTest.SetPopupParent(this);
    ReadRegistry();
    SetWindowState(ui::TWindowState::Maximized);
    // The timers start last, so their first ticks find the menu, layout, pictures and test panel
    // defaults already in place.
    TimerInit.SetEnabled(true);
    TimerView.SetEnabled(true);
}

TFormMain::~TFormMain() = default;

void TFormMain::BuildMenu() {
    for (ui::TMenuItem* item : {&MenuSaveConn, &MenuSaveFile, &MenuSaveLoggedFile, &MenuImport,
                                &MenuExportConn, &MenuExportFile, &MenuPrintConn, &MenuPrintFile})
        item->SetEnabled(false);
    PEBBanalyzer1.SetVisible(false);
    MenuIntVar.SetVisible(false);
    // Makes the kLanguageItems hidden radio items in group 1. Item n is stored at index n-1 and
    // its click passes n, so LanguageItem and CheckedLanguage count from 1.
    for (int n = 1; n <= kLanguageItems; ++n) {
        auto item = std::make_unique<ui::TMenuItem>(&MenuLanguage, "MenuLng" + std::to_string(n),
                                                    "Language" + std::to_string(n));
        item->SetVisible(false);
        item->SetRadioItem(true);
        item->SetGroupIndex(1);
        item->OnClick = [this, n] { MenuLngClick(n); };
        languageItems_[static_cast<std::size_t>(n - 1)] = std::move(item);
    }

    // Each entry binds an event of a menu item to the member handler of this window.
    ui::Wire(*this, {
                        {MenuOpenPar.OnClick, &TFormMain::MenuOpenParClick},
                        {MenuOpenLogg.OnClick, &TFormMain::MenuOpenLoggClick},
                        {MenuSaveConn.OnClick, &TFormMain::MenuSaveConnClick},
                        {MenuSaveFile.OnClick, &TFormMain::MenuSaveFileClick},
                        {MenuSaveLoggedFile.OnClick, &TFormMain::MenuSaveLoggedFileClick},
                        {MenuImport.OnClick, &TFormMain::MenuImportClick},
                        {MenuExportConn.OnClick, &TFormMain::MenuExportConnClick},
                        {MenuExportFile.OnClick, &TFormMain::MenuExportFileClick},
                        {MenuPrintConn.OnClick, &TFormMain::MenuPrintConnClick},
                        {MenuPrintFile.OnClick, &TFormMain::MenuPrintFileClick},
                        {MenuOpenSettings.OnClick, &TFormMain::MenuOpenSettingsClick},
                        {MenuSaveSettings.OnClick, &TFormMain::MenuSaveSettingsClick},
                        {MenuExit.OnClick, &TFormMain::MenuExitClick},
                        {MenuLevelSet.OnClick, &TFormMain::MenuLevelSetClick},
                        {MenuCascade.OnClick, &TFormMain::MenuCascadeClick},
                        {MenuTile.OnClick, &TFormMain::MenuTileClick},
                        {MenuPar.OnClick, &TFormMain::MenuParClick},
                        {MenuOsc.OnClick, &TFormMain::MenuOscClick},
                        {MenuSetup.OnClick, &TFormMain::MenuSetupClick},
                        {MenuCustomer.OnClick, &TFormMain::MenuCustomerClick},
                        {MenuCtrlPanel.OnClick, &TFormMain::MenuCtrlPanelClick},
                        {PEBBanalyzer1.OnClick, &TFormMain::PEBBanalyzer1Click},
                        {MenuAbout.OnClick, &TFormMain::MenuAboutClick},
                        {MenuIntVar.OnClick, &TFormMain::MenuIntVarClick},
                    });
}

void TFormMain::LayOut() {
    // Each entry gives a control's left, top, width and height. The log and "Clear" take these
    // only until the first resize, when DockCommLog moves them. TabIntVar starts 8 pixels below
    // the frame strip.
    ui::Place({
        {Main_LB_Status, kLogLeft, 600, 960, kLogHeight},
        {Main_BT_Clear, 900, 608, 57, 25},
        {Main_ED_Transmit, 3, kFrameFieldTop, 480, 21},
        {Main_ED_Received, 488, kFrameFieldTop, 480, 21},
        {TabIntVar, 600, kFrameStrip + 8, 380, 97},
        {LabelTotalSamples, 8, 32, 160, 13},
        {TotalSamples, 176, 30, 81, 17},
        {LabelStartSample, 8, 60, 160, 13},
        {StartSample, 176, 58, 81, 17},
        {Image1, 300, 8, 200, 60},
        {Image2, 300, 72, 200, 60},
        {Image3, 300, 136, 70, 25},
    });
    Main_LB_Status.SetHint("Communication status box");
    // No label stands by the log: it is read by its tool tip.
    Main_LB_Status.SetAccessibleName(Main_LB_Status.Hint());
    gfx::TFont bold = Main_LB_Status.Font();
    bold.Style = gfx::fsBold;
    Main_LB_Status.SetFont(bold);
    // Work windows keep clear of the log from the start, before any resize has docked it.
    SetMdiClientBottomStrip(kLogHeight);

    for (ui::TEdit* field : {&Main_ED_Transmit, &Main_ED_Received}) {
        field->SetReadOnly(true);
        field->SetVisible(false);
    }

    TabIntVar.SetTabs({"Parameters", "Oscilloscope", "Logger"});
    TabIntVar.SetTabIndex(0);
    TabIntVar.SetVisible(false);

    for (ui::TImage* image : {&Image1, &Image2, &Image3})
        image->SetVisible(false);
}

void TFormMain::LoadStoredPictures() {
    ui::TImage* images[kStoredPictureCount] = {&Image1, &Image2, &Image3};
    for (int n = 1; n <= kStoredPictureCount; ++n) {
        if (auto picture = DecodeStoredPicture(n))
            images[n - 1]->SetPicture(std::move(*picture));
    }
}

void TFormMain::ReadRegistry() {
    // The test panel's port, baud rate, line format and unit address start from the stored
    // defaults.
    const TestPanelDefaults defaults = ReadTestPanelDefaults();
    FormTest.TestPort.SetItemIndex(defaults.port);
    FormTest.TestBaudRate.SetItemIndex(defaults.baudRate);
    FormTest.TestParity.SetItemIndex(defaults.lineFormat);
    FormTest.TestUnitId.SetValue(defaults.unitAddress);
}

void TFormMain::TimerInitTimer() {
    // Disabled before the start-up runs, so the 500 ms timer cannot start RunStartUp a second time
    // while it works or after it has ended.
    TimerInit.SetEnabled(false);
    if (!RunStartUp())
        rt::Application().Quit();
}

void TFormMain::FormClose(ui::TCloseAction&) {
    // Only with the settings check box ticked. kSaveDefault makes the settings writer use
    // "settings.set" in the program directory instead of asking for a file name.
    if (program_.FormSet.AdCBSaveSettings.Checked()) {
        SettingsSaveMode = kSaveDefault;
        MenuSaveSettingsClick();
    }
    program_.Unit.ListLanguage.clear();
    Sequencer.ClosePort();
}

void TFormMain::FormResize() {
    DockCommLog();
}

// The log lies along the bottom of the client area and "Clear" beside its right end, where the
// log's full width (33 pixels less than the client area's) would end 31 pixels after the button.
void TFormMain::DockCommLog() {
    // Worked case: a 1000 by 700 client area, a 57-pixel log and a 57-pixel button give top 643
    // and full width 967. clearLeft is then 967 - 57 - 31 = 879, and the button's top is 651. The
    // log's width is 879 - 8 - 3 = 868.
    const int top = ClientHeight() - Main_LB_Status.Height();
    const int fullWidth = ClientWidth() - 33;
    const int clearLeft = fullWidth - Main_BT_Clear.Width() - 31;
    Main_BT_Clear.SetBounds(clearLeft, top + 8, Main_BT_Clear.Width(), Main_BT_Clear.Height());
    Main_LB_Status.SetBounds(Main_LB_Status.Left(), top,
                             std::max(0, clearLeft - kClearGap - Main_LB_Status.Left()),
                             Main_LB_Status.Height());
    // The work windows are tiled, cascaded and maximised above the log, never under it.
    SetMdiClientBottomStrip(ClientHeight() - top);
}

void TFormMain::Main_BT_ClearClick() {
    Sequencer.ClearLog();
    RefreshCommView();
}

void TFormMain::RefreshCommView() {
    const auto& lines = Sequencer.Log().Lines();
    // Runs every 100 ms: the lines are given to the list only when they differ, so an unchanged
    // log is not reloaded on each tick.
    if (Main_LB_Status.Items() != lines)
        Main_LB_Status.SetItems(lines);
    // The list's selection follows the sequencer's selected line, which AddAndSelectLogLine moves
    // to the newest message.
    if (Sequencer.Log().SelectedLine() != Main_LB_Status.ItemIndex())
        Main_LB_Status.SetItemIndex(Sequencer.Log().SelectedLine());
    const comm::FrameMonitor& monitor = Sequencer.Monitor();
    // Both frame fields turn red while the monitor reports a failure and return to white
    // otherwise.
    const gfx::TColor colour = monitor.Failed ? gfx::clRed : gfx::clWhite;
    for (ui::TEdit* field : {&Main_ED_Transmit, &Main_ED_Received}) {
        field->SetVisible(monitor.Visible);
        if (field->Color() != colour)
            field->SetColor(colour);
    }
    // The work windows move down below the shown frame fields, so that the fields hide nothing.
    SetMdiClientTopStrip(monitor.Visible ? kFrameStrip : 0);
    if (Main_ED_Transmit.Text() != monitor.TransmitMessage)
        Main_ED_Transmit.SetText(monitor.TransmitMessage);
    if (Main_ED_Received.Text() != monitor.ReceivedMessage)
        Main_ED_Received.SetText(monitor.ReceivedMessage);
}

void TFormMain::LogNotAvailable(const std::string& caption) {
    Sequencer.AddAndSelectLogLine("\"" + ui::WithoutMnemonic(caption) +
                                  "\" is not available in this version");
    // Refreshes at once, so the message shows without waiting for the next TimerView tick.
    RefreshCommView();
}

void TFormMain::ShowPlotPosition(std::int32_t sampleCount, std::int32_t firstShown) {
    // The panel's two read-outs show the plot view's numbers as plain decimal text.
    TotalSamples.SetCaption(txt::IntToStr(sampleCount));
    StartSample.SetCaption(txt::IntToStr(firstShown));
}

void TFormMain::ChooseSource(bool connected) {
    // The two radio buttons are always set to opposite states, so exactly one source is chosen.
    program_.FormPar.PAR_RB_Conn.SetChecked(connected);
    program_.FormPar.PAR_RB_File.SetChecked(!connected);
}

void TFormMain::MenuOpenParClick() {
    program_.FormPar.PAR_BT_OpenClick();
}
void TFormMain::MenuOpenLoggClick() {
    program_.FormOsc.BTLoadClick();
}

void TFormMain::MenuSaveConnClick() {
    // The connected and file items share one Parameter window handler, which acts on whichever
    // source is ticked. The source must therefore be chosen first.
    ChooseSource(true);
    program_.FormPar.PAR_BT_SaveClick();
}

void TFormMain::MenuSaveFileClick() {
    ChooseSource(false);
    program_.FormPar.PAR_BT_SaveClick();
}

void TFormMain::MenuSaveLoggedFileClick() {
    program_.FormOsc.BTSaveClick();
}
void TFormMain::MenuImportClick() {
    program_.FormPar.PAR_BT_ImportClick();
}

void TFormMain::MenuExportConnClick() {
    ChooseSource(true);
    program_.FormPar.PAR_BT_ExportClick();
}

void TFormMain::MenuExportFileClick() {
    ChooseSource(false);
    program_.FormPar.PAR_BT_ExportClick();
}

void TFormMain::MenuPrintConnClick() {
    ChooseSource(true);
    program_.FormPar.PAR_BT_PrintClick();
}

void TFormMain::MenuPrintFileClick() {
    ChooseSource(false);
    program_.FormPar.PAR_BT_PrintClick();
}

// Ends the program without the automatic settings save of the close handler.
void TFormMain::MenuExitClick() {
    Sequencer.ClosePort();
    rt::Application().Quit();
}

void TFormMain::MenuLevelSetClick() {
    TFormPas& dialog = program_.FormPas;
    // Opens the level dialog at a fixed place and keeps its size, restored from any minimised or
    // maximised state.
    dialog.SetBounds(300, 170, dialog.Width(), dialog.Height());
    dialog.SetWindowState(ui::TWindowState::Normal);
    dialog.Show();
}

void TFormMain::MenuCascadeClick() {
    Cascade();
}
void TFormMain::MenuTileClick() {
    Tile();
}

// The window is set to Normal before its bounds are read, so the check uses its restored size. An
// edge that would leave the client area moves to 1. Example: client width 1000, width 400, left
// 700 gives 1000 - 400 = 600 < 700, so left becomes 1. A negative top also becomes 1.
void TFormMain::MenuPullBack(ui::TForm& window) {
    window.SetWindowState(ui::TWindowState::Normal);
    int left = window.Left();
    int top = window.Top();
    if (ClientWidth() - window.Width() < left || left < 0)
        left = 1;
    if (ClientHeight() - window.Height() < top || top < 0)
        top = 1;
    window.SetBounds(left, top, window.Width(), window.Height());
    window.Show();
    window.BringToFront();
}

void TFormMain::MenuParClick() {
    MenuPullBack(program_.FormPar);
}
void TFormMain::MenuOscClick() {
    MenuPullBack(program_.FormOsc);
}
void TFormMain::MenuSetupClick() {
    MenuPullBack(program_.FormSet);
}
void TFormMain::MenuCustomerClick() {
    MenuPullBack(program_.FormData);
}

void TFormMain::MenuCtrlPanelClick() {
    TFormPanel& panel = program_.FormPanel;
    MenuPullBack(panel);
    // The panel gets its 676 by 805 size only after the pull-back, so the pull-back check used its
    // earlier size.
    panel.SetBounds(panel.Left(), panel.Top(), 676, 805);
    panel.Show();
    panel.BringToFront();
}

void TFormMain::PEBBanalyzer1Click() {
    TFormPEB& viewer = program_.FormPEB;
    // The power-module count the drive reported; a text that is no number counts as none.
    const int modules = txt::TryStrToInt(program_.Records.pebb.moduleCount).value_or(0);
    viewer.SetWindowState(ui::TWindowState::Normal);
    // The viewer's height comes from the module count, so a count of 0 (or a text that is not a
    // number) gives the height for no modules.
    viewer.SetBounds(1, 100, viewer.Width(), TFormPEB::HeightForModules(modules));
    // The rows are shown after the bounds are set, then the viewer is made visible.
    viewer.ShowModuleRows();
    viewer.SetVisible(true);
}

void TFormMain::MenuAboutClick() {
    program_.AboutBox.Show();
}

void TFormMain::MenuIntVarClick() {
    // Each click flips the panel between shown and hidden.
    TabIntVar.SetVisible(!TabIntVar.Visible());
}

// Scans items 1 to kLanguageItems and returns the first ticked one, so a lower number wins if more
// than one is ticked.
int TFormMain::CheckedLanguage() const {
    for (int n = 1; n <= kLanguageItems; ++n)
        if (languageItems_[static_cast<std::size_t>(n - 1)]->Checked())
            return n;
    return 0;
}

void TFormMain::MenuLngClick(int item) {
    // The item's current caption is taken as the language name handed to ApplyLanguage.
    ApplyLanguage(LanguageItem(item).Caption());
}

}  // namespace pultrix
