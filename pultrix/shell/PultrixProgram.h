#pragma once
// The program's nine windows, created in their fixed order, with what the main unit sets up
// before them (the TCP link and the list language) and the one object through which the
// description and communication code reach the windows.

#include <string>

#include "modbuslink/Tcpport.h"
#include "pultrix/comm/ImportExport.h"
#include "pultrix/comm/OnlineWrite.h"
#include "pultrix/comm/PanelCommands.h"
#include "pultrix/comm/RecorderCycle.h"
#include "pultrix/parameters/ParameterData.h"
#include "pultrix/parameters/UnitData.h"
#include "pultrix/parameters/UnitPar.h"
#include "pultrix/plot/CurvePlot.h"
#include "pultrix/recorder/SampleStore.h"
#include "pultrix/recorder/UnitOsc.h"
#include "pultrix/recorder/UnitPEBB.h"
#include "pultrix/shell/AboutBox.h"
#include "pultrix/shell/ModbusTestPanel.h"
#include "pultrix/shell/ParameterBlockLink.h"
#include "pultrix/shell/ParameterEditing.h"
#include "pultrix/shell/ParameterFiles.h"
#include "pultrix/shell/ParameterTransfer.h"
#include "pultrix/shell/PultrixHost.h"
#include "pultrix/shell/Setup.h"
#include "pultrix/shell/UnitMain.h"
#include "pultrix/shell/UnitPanel.h"
#include "pultrix/shell/UnitPas.h"

namespace pultrix {

// The main unit's own state, set up before the windows (InitMainUnit): the program's one TCP
// link and the list language, empty until a language is applied.
struct MainUnit {
    explicit MainUnit(rt::EventLoop& loop) : Link(loop) {}
    modbuslink::TcpLink Link;
    std::string ListLanguage;
};

class PultrixProgram {
  public:
    // The program runs on `loop`, the window thread's loop.
    explicit PultrixProgram(rt::EventLoop& loop);
    PultrixProgram(const PultrixProgram&) = delete;
    PultrixProgram& operator=(const PultrixProgram&) = delete;

    rt::EventLoop& Loop;
    PultrixHost Host{*this};
    MainUnit Unit{Loop};
    // The recorder's tables, which the oscilloscope window fills with its headings.
    RecordTables Records;
    // The nine windows, in the order of their creation.
    TFormMain FormMain{*this};
    // The sequencer's recorder and control-panel command families.
    comm::RecorderCycle Recorder{FormMain.Sequencer, Host};
    comm::PanelCommands PanelCommands{FormMain.Sequencer, Host};
    TFormOsc FormOsc{FormMain, FormMain.Sequencer, Recorder, Records, Host};
    TFormPas FormPas;
    TFormData FormData{FormMain};
    TFormPanel FormPanel{FormMain, Host};
    TFormPar FormPar{FormMain, Editing};
    TFormSet FormSet{FormMain, Host};
    TAboutBox AboutBox;
    TFormPEB FormPEB{FormMain, Records.pebb};
    // The Modbus test panel, shown only when the program is started with "--test-panel".
    TFormTest& FormTest{FormMain.FormTest};

    // The parameter editor's two sources and the recorder's tables.
    ParameterData Parameters;
    TripTable FileTrips;

    // The curves: the tables as the plots read them, the surfaces the oscilloscope window lends
    // them, and the shown recording's samples, which the window holds.
    plot::RecordTablesRows PlotRows{Records};
    plot::PlotSurfaces PlotSurfaces;
    plot::CurvePlot Curves{PlotSurfaces, [this] { return PlotRows.Tables(); },
                           [this] { return plot::ListsOf(FormOsc.Store); }};

    // The parameter import and export: the sequencer's family over the parameter data.
    ParameterBlockLink BlockLink{*this};
    ParameterTransfer Transfer{Parameters, Records.trips, FormMain.Sequencer, FormPar, BlockLink};
    comm::ImportExport Transfers{FormMain.Sequencer, Transfer};
    // Opening, saving and creating parameter files.
    ParameterFiles Files{*this};
    // The parameter window's editors and the on-line write of an edited value.
    ParameterEditing Editing{*this};
    comm::OnlineWrite OnlineWrites{FormMain.Sequencer, Editing};

    // "Import": the connected unit's table is shown, then its parameters are read. "Export":
    // the shown source's table is written (a file of another device or version only when the
    // user confirms). A press while a transfer runs is refused with a hint in the status line.
    void ImportParameters();
    void ExportParameters();
    // Builds (or refreshes) a source's parameter table and shows it.
    void BuildParameterTable(ParameterSource source, bool build);
    // The channel grids and the PEBB viewer's register grids show the values the record tables
    // hold now: after each redraw of the stored curves (its readout) and each recorded sample.
    void ShowRecordedValues();

  private:
    void ConnectTransfers();
    // Lends the oscilloscope window's plots and strip to the curves and connects the window's
    // view controls and plot hooks to them.
    void ConnectCurves();
    void ConnectRangeSelection(const std::function<void()>& showZoom);
    void LendPlotSurfaces();
    void ShowPlotLayout();
    // The sample count of a loaded recording until its samples are in the store.
    int pendingLoadedSamples_ = -1;
};

}  // namespace pultrix
