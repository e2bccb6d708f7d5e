#pragma once
// Every window of Pultrix as a user sees them at the highest level, with what the demo drive
// shows in them: for the offscreen tests that look at every window at once.

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "pultrix/description/PowerModuleCount.h"
#include "pultrix/description/RecordDefinitions.h"
#include "pultrix/shell/PultrixProgram.h"
#include "pultrix/shell/UserLevels.h"

namespace shelltest {

// A file of the demo folder.
inline std::string DemoFile(const std::string& name) {
    std::ifstream in(std::string(SUITE_FIXTURES) + "/../../demo/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every window in its normal state, the setup window with its advanced settings and the
// control panel and the PEBB viewer with what a connected unit shows, as a user sees them at
// the highest level.
inline void OpenEveryWindow(pultrix::PultrixProgram& p) {
    // A copy: showing a child brings it to the front, which reorders the list.
    const std::vector<ui::TForm*> children = p.FormMain.MdiChildren();
    for (ui::TForm* child : children) {
        child->SetWindowState(ui::TWindowState::Normal);
        child->Show();
    }
    pultrix::ApplyUserLevel(p, 2);
    p.FormMain.MenuIntVar.Click();
    for (int unit = 1; unit <= 4; ++unit) {
        auto& row = p.FormPanel.Unit(unit);
        for (ui::TControl* control : std::initializer_list<ui::TControl*>{
                 &row.Panel, &row.GBRef, &row.GBRun, &row.BTStart, &row.BTStop, &row.RGRefsource,
                 &row.RGStStpsource})
            control->Show();
    }
    for (int module = 1; module <= pultrix::TFormPEB::kModules; ++module)
        p.FormPEB.Module(module).group.Show();
    // As whenever a module is present.
    p.FormPEB.LabelNoModules.Hide();
    // The parameter window's range box, as the editor of a number shows it.
    p.FormPar.PAR_GBRANGE.Show();
    p.FormPEB.StringGrid1.Show();
    p.FormPEB.StringGrid2.Show();
    p.AboutBox.Show();
    p.FormPas.Show();
    p.FormTest.Show();
}

// The channels and power modules of the demo drive as a recording of it shows them (the
// language switch reloads the channels in its language), and the log's lines of a connect and
// an import. The program folder must hold the demo's device file "QTRV4.10.csv".
inline void ShowDemoDrive(pultrix::PultrixProgram& p) {
    pultrix::RecordingInfo& info = p.FormOsc.Info;
    info.deviceNames[0] = "QTR";
    info.versions[0] = "V4.10";
    info.dataFiles[0] = "QTRV4.10.csv";
    ASSERT_TRUE(pultrix::LoadRecordDefinitions(11, p.Host, p.Host, p.Records));
    ASSERT_GT(p.Records.Values(1).RowCount(), 10);
    p.FormOsc.ShowChannelTables();
    // The demo drive's ten modules offer "PEBB view", below "Start" and "Stop".
    pultrix::SetPowerModuleCount(p.Records, 10);
    for (const char* line : {"Port open.", "Import finished, 0 errors"})
        p.FormMain.Sequencer.AddLogLine(line);
    p.FormMain.RefreshCommView();
}

}  // namespace shelltest
