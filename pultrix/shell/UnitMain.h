#pragma once
// The main window: the MDI parent of the work windows, with the main menu, the communication log
// and its "Clear" button, the frame fields, the hidden internal-variables panel, the Modbus test
// panel (a window of its own over the main window), the three stored pictures and the start-up
// timer. It owns the command sequencer with its send timer, the program's company data, message
// table and settings.

#include <array>
#include <memory>
#include <string>

#include "modbuslink/Comport.h"
#include "modbuslink/Modbusmaster.h"
#include "platform/runtime/TTimer.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/Menu.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/TabControls.h"
#include "platform/ui/ValueControls.h"
#include "pultrix/comm/Sequencer.h"
#include "pultrix/shell/CompanyInfo.h"
#include "pultrix/shell/MessageTable.h"
#include "pultrix/shell/ModbusTestPanel.h"

namespace pultrix {

class PultrixProgram;

// Where the settings writer writes: 0 ask for a file name, 1 "settings.set" in the program
// directory, 10 the next channel reset skips its save.
enum SettingsSaveModes : int { kSaveAsk = 0, kSaveDefault = 1, kSkipResetSave = 10 };

inline constexpr const char* kRegistryKey = "\\Software\\Valdrex\\Pultrix\\";
inline constexpr const char* kSettingsFileName = "settings.set";
inline constexpr const char* kSettingsFilter = "Settings (*.set)|*.set";
inline constexpr int kLanguageItems = 10;

class TFormMain : public ui::TForm {
  public:
    explicit TFormMain(PultrixProgram& program);
    ~TFormMain() override;

    // Start-up: the first tick of TimerInit runs RunStartUp once; false ends the program.
    void TimerInitTimer();
    bool RunStartUp();
    // True once RunStartUp has run to its end; false while it has not or when it failed.
    bool StartedUp() const { return startedUp_; }

    void FormClose(ui::TCloseAction& action);
    void FormResize();
    void Main_BT_ClearClick();

    // The main menu.
    void MenuOpenParClick();
    void MenuOpenLoggClick();
    void MenuSaveConnClick();
    void MenuSaveFileClick();
    void MenuSaveLoggedFileClick();
    void MenuImportClick();
    void MenuExportConnClick();
    void MenuExportFileClick();
    void MenuPrintConnClick();
    void MenuPrintFileClick();
    void MenuOpenSettingsClick();
    void MenuSaveSettingsClick();
    void MenuExitClick();
    void MenuLevelSetClick();
    void MenuCascadeClick();
    void MenuTileClick();
    void MenuParClick();
    void MenuOscClick();
    void MenuSetupClick();
    void MenuCustomerClick();
    void MenuCtrlPanelClick();
    void PEBBanalyzer1Click();
    void MenuLngClick(int item);  // item 1 to 10
    void MenuAboutClick();
    void MenuIntVarClick();

    // Languages: replaces every window text whose key the language row of `name` carries.
    void ApplyLanguage(const std::string& name);
    // The language item 1 to 10.
    ui::TMenuItem& LanguageItem(int item) {
        return *languageItems_.at(static_cast<std::size_t>(item - 1));
    }
    // The number of the ticked language item, 0 when none is ticked.
    int CheckedLanguage() const;

    // Brings a child window up, pulled back into the client area.
    void MenuPullBack(ui::TForm& window);
    // Docks the communication log along the bottom of the client area.
    void DockCommLog();
    // Shows the sequencer's log lines and frame fields.
    void RefreshCommView();
    // Logs that the work of the control with `caption` is not built in this version.
    void LogNotAvailable(const std::string& caption);
    // The internal-variables panel shows the plot view's sample count and first shown position.
    void ShowPlotPosition(std::int32_t sampleCount, std::int32_t firstShown);

    // Program state.
    MessageTable Messages;
    CompanyInfo Company;
    std::string ProgramDirectory;
    int SettingsSaveMode = kSaveAsk;
    std::string OpenedSettingsPath;

    // The drive communication: one serial port and one master for all channels.
    modbuslink::SerialPort Port;
    modbuslink::ModbusMaster Master;
    comm::Sequencer Sequencer;
    // The Modbus test panel, shown only when the program is started with "--test-panel". Its
    // port list is the program's list of port names.
    TFormTest FormTest{Sequencer};

    // The menu.
    ui::TMainMenu MainMenu1{"MainMenu1"};
    ui::TMenuItem MenuFile{&MainMenu1, "MenuFile", "&File"};
    ui::TMenuItem MenuOpenPar{&MenuFile, "MenuOpenPar", "Open Parameter File..."};
    ui::TMenuItem MenuOpenLogg{&MenuFile, "MenuOpenLogg", "Open Logged File..."};
    ui::TMenuItem N1{&MenuFile, "N1", "-"};
    ui::TMenuItem MenuSaveConn{&MenuFile, "MenuSaveConn", "Save Connected Unit..."};
    ui::TMenuItem MenuSaveFile{&MenuFile, "MenuSaveFile", "Save Parameter File..."};
    ui::TMenuItem MenuSaveLoggedFile{&MenuFile, "MenuSaveLoggedFile", "Save Logged File..."};
    ui::TMenuItem N2{&MenuFile, "N2", "-"};
    ui::TMenuItem MenuImport{&MenuFile, "MenuImport", "Import Parameters"};
    ui::TMenuItem MenuExportConn{&MenuFile, "MenuExportConn", "Export Connected Unit"};
    ui::TMenuItem MenuExportFile{&MenuFile, "MenuExportFile", "Export Parameter File"};
    ui::TMenuItem N3{&MenuFile, "N3", "-"};
    ui::TMenuItem MenuPrintConn{&MenuFile, "MenuPrintConn", "Print Connected Unit..."};
    ui::TMenuItem MenuPrintFile{&MenuFile, "MenuPrintFile", "Print Parameter File..."};
    ui::TMenuItem N4{&MenuFile, "N4", "-"};
    ui::TMenuItem MenuOpenSettings{&MenuFile, "MenuOpenSettings", "Open Settings..."};
    ui::TMenuItem MenuSaveSettings{&MenuFile, "MenuSaveSettings", "Save Settings..."};
    ui::TMenuItem N5{&MenuFile, "N5", "-"};
    ui::TMenuItem MenuExit{&MenuFile, "MenuExit", "E&xit"};
    ui::TMenuItem MenuLevel{&MainMenu1, "MenuLevel", "&User Level"};
    ui::TMenuItem MenuLevelSet{&MenuLevel, "MenuLevelSet", "&Set Level"};
    ui::TMenuItem MenuView{&MainMenu1, "MenuView", "&View"};
    ui::TMenuItem MenuCascade{&MenuView, "MenuCascade", "Cascade"};
    ui::TMenuItem MenuTile{&MenuView, "MenuTile", "Tile"};
    ui::TMenuItem N6{&MenuView, "N6", "-"};
    ui::TMenuItem MenuPar{&MenuView, "MenuPar", "Parameters"};
    ui::TMenuItem MenuOsc{&MenuView, "MenuOsc", "Oscilloscope"};
    ui::TMenuItem MenuSetup{&MenuView, "MenuSetup", "Setup"};
    ui::TMenuItem MenuCustomer{&MenuView, "MenuCustomer", "Customer Data"};
    ui::TMenuItem MenuCtrlPanel{&MenuView, "MenuCtrlPanel", "Control Panel"};
    ui::TMenuItem PEBBanalyzer1{&MenuView, "PEBBanalyzer1", "PEBB viewer"};
    ui::TMenuItem MenuLanguage{&MainMenu1, "MenuLanguage", "&Language"};
    ui::TMenuItem MenuHelp{&MainMenu1, "MenuHelp", "&Help"};
    ui::TMenuItem MenuAbout{&MenuHelp, "MenuAbout", "&About"};
    ui::TMenuItem MenuIntVar{&MainMenu1, "MenuIntVar", "Internal variables"};

    // The communication log and the frame fields.
    ui::TListBox Main_LB_Status{this, "Main_LB_Status"};
    ui::TButton Main_BT_Clear{this, "Main_BT_Clear", "Clear"};
    ui::TEdit Main_ED_Transmit{this, "Main_ED_Transmit"};
    ui::TEdit Main_ED_Received{this, "Main_ED_Received"};

    // The hidden "Internal variables" panel.
    ui::TTabControl TabIntVar{this, "TabIntVar"};
    ui::TLabel LabelTotalSamples{&TabIntVar, "LabelTotalSamples", " Total number of samples "};
    ui::TStaticText TotalSamples{&TabIntVar, "TotalSamples", "0"};
    ui::TLabel LabelStartSample{&TabIntVar, "LabelStartSample", " Start sample in picture "};
    ui::TStaticText StartSample{&TabIntVar, "StartSample", "0"};

    // The three stored pictures (hidden).
    ui::TImage Image1{this, "Image1"};
    ui::TImage Image2{this, "Image2"};
    ui::TImage Image3{this, "Image3"};

    rt::TTimer TimerInit;
    // Mirrors the sequencer's log and frame fields into the window.
    rt::TTimer TimerView;

  private:
    void BuildMenu();
    void LayOut();
    void ReadRegistry();
    void LoadStoredPictures();
    // Start-up steps on general.csv.
    bool CheckGeneralFileVersion();
    void FillLanguageMenu(const std::vector<std::string>& lines, std::size_t& next);
    void ReadCompanyData(const std::vector<std::string>& lines, std::size_t& next);
    void ApplyStartUpDefaults();
    // Languages: the texts of a language row set by the key row's keys; the descriptions whose
    // texts follow the language reloaded.
    void SetLanguageTexts(const std::string& keyRow, const std::string& languageRow);
    void ReloadLanguageDescriptions();
    void StartUpPullBack();
    // Settings file.
    bool ReadStartUpSettings();
    void ReadChannelLine(const std::string& line, bool strict);
    // The lines of the settings file; `previous` are those of the file it replaces.
    std::vector<std::string> ComposeSettings(const std::vector<std::string>& previous);
    // Chooses the Parameter window's source: true "Connected unit", false "File".
    void ChooseSource(bool connected);

    PultrixProgram& program_;
    std::array<std::unique_ptr<ui::TMenuItem>, kLanguageItems> languageItems_;
    bool startedUp_ = false;
};

}  // namespace pultrix
