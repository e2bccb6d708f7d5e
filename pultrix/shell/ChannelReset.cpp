// The channel reset: the common disconnect of a channel, and the recorder's part of an
// activation.

#include <utility>

#include "pultrix/description/PowerModuleCount.h"
#include "pultrix/shell/PultrixHost.h"
#include "pultrix/shell/PultrixProgram.h"

namespace pultrix {

namespace {

// The height of the recorder's "Start" and "Stop" while "PEBB view" is hidden.
constexpr int kRecordButtonHeight = 25;

bool AnyChannelActive(TFormSet& set) {
    for (int k = 1; k <= TFormSet::kChannels; ++k)
        if (set.Channel(k).Activate.Checked())
            return true;
    return false;
}

// What channel 1's reset clears of the connected unit in the parameter window and the menu.
void ForgetConnectedUnit(PultrixProgram& program) {
    TFormPar& par = program.FormPar;
    par.PAR_ST_Conn.SetCaption("");
    par.PAR_ST_SWC.SetCaption("");
    par.PAR_BT_Import.SetEnabled(false);
    par.PAR_BT_Export.SetEnabled(false);
}

// The connected unit's parameter table: every parameter row's texts emptied, also of rows cut
// off before, then only the heading row kept.
void EmptyConnectedTable(ParameterTable& table) {
    for (int row = 1; row < table.StoredRowCount(); ++row)
        for (int column = 1; column < ParameterTable::kColumnCount; ++column)
            table.SetCell(column, row, "");
    table.SetRowCount(1);
}

void EmptyRecordValues(RecordValueTable& table) {
    for (int row = 1; row < table.StoredRowCount(); ++row)
        table.SetCell(kRecColor, row, "0");
    table.SetRowCount(1);
}

// The settings are saved before the channel is cleared; the activation of another channel asks
// its resets to skip the save. A failure writes nothing in any reset it causes, and leaves the
// mode as the save it leaves out would have.
void SaveSettingsBeforeReset(TFormMain& main, bool keepSettingsFile) {
    if (main.SettingsSaveMode == kSkipResetSave) {
        main.SettingsSaveMode = kSaveDefault;
    } else if (keepSettingsFile) {
        main.SettingsSaveMode = kSaveAsk;
    } else {
        main.SettingsSaveMode = kSaveDefault;
        main.MenuSaveSettingsClick();
    }
}

// What channel 1's reset clears of the connected unit's parameters: their table, their source
// choice, the menu items that use them and the status line.
void EmptyConnectedParameters(PultrixProgram& program) {
    TFormMain& main = program.FormMain;
    TFormPar& par = program.FormPar;
    EmptyConnectedTable(program.Parameters.connected.table);
    par.PAR_RB_Conn.SetChecked(false);
    par.PAR_RB_Conn.SetEnabled(false);
    for (ui::TMenuItem* item : {&main.MenuSaveConn, &main.MenuImport, &main.MenuExportConn,
                                &main.MenuExportFile, &main.MenuPrintConn})
        item->SetEnabled(false);
    par.StaticText1.SetCaption("");
    par.PAR_CGauge.SetProgress(0);
}

// Channel 1's device files may be chosen again.
void EnableDeviceFileChoice(TFormSet::ChannelRow& row) {
    row.Selection.SetEnabled(true);
    row.BTAdd.SetEnabled(true);
    row.BTClear.SetEnabled(true);
}

// Channel 1's reset forgets its descriptions and hides the recorder's "PEBB view".
void ForgetConnectedDescriptions(PultrixProgram& program) {
    TFormOsc& osc = program.FormOsc;
    program.Parameters.connected.descriptions.lines.clear();
    osc.CheckBoxPEBB.SetChecked(false);
    osc.CheckBoxPEBB.SetVisible(false);
    osc.BTStartRec.SetHeight(kRecordButtonHeight);
    osc.BTStopRec.SetHeight(kRecordButtonHeight);
}

// The viewer then shows no group, no caption column and says why it is empty.
void EmptyPowerModules(PultrixProgram& program) {
    ForgetPowerModules(program.Records.pebb);
    program.FormPEB.ShowModuleGroups();
}

}  // namespace

void PultrixHost::ResetChannel(char channel) {
    const int k = channel - '0';
    if (k < 1 || k > TFormSet::kChannels)
        return;
    TFormMain& main = program_.FormMain;
    TFormSet& set = program_.FormSet;

    main.Sequencer.ResetAttempts();
    SaveSettingsBeforeReset(main, keepSettingsFile_);
    set.ResetChannelRow(k);
    main.Sequencer.ForgetUnit(channel);
    // For an active channel this runs its "Activate" handler, whose reset of the same channel
    // runs to its end (and saves) before this one goes on.
    set.Channel(k).Activate.SetChecked(false);
    if (k == 1)
        ForgetConnectedUnit(program_);
    EmptyRecordValues(program_.Records.Values(k));
    if (k == 1)
        EmptyConnectedParameters(program_);
    // A walk down the block columns must find no block of the device file before.
    program_.Records.blocks.ClearUnit(k);
    if (k == 1)
        EnableDeviceFileChoice(set.Channel(1));
    program_.FormPanel.ResetUnit(k);
    if (k == 1)
        ForgetConnectedDescriptions(program_);

    if (!AnyChannelActive(set)) {
        program_.FormOsc.BTStartRec.SetEnabled(false);
        main.Sequencer.ClosePort();
    }
    // The recorder's block total is the sum of the units' counts, which the table keeps.
    EmptyPowerModules(program_);
    // The channel grid shows the emptied table, without the markers of its drawn rows.
    PaintChannelMarkers();
}

void PultrixHost::ResetChannelAfterFailure(char channel) {
    // What was set before comes back however the reset ends.
    struct Restore {
        bool& flag;
        bool before;
        ~Restore() { flag = before; }
    } const restore{keepSettingsFile_, std::exchange(keepSettingsFile_, true)};
    ResetChannel(channel);
}

void PultrixHost::EnableRecorderStart() {
    program_.FormOsc.BTStartRec.SetEnabled(true);
}

// A channel was activated: the shown recording loses its loaded samples (a range picked in
// the strip no longer moves the view) and its shown name, the curves are drawn again, and the
// strip is blank with nothing to update.
void PultrixHost::ClearShownRecording() {
    TFormOsc& osc = program_.FormOsc;
    program_.Curves.View.loadedLines = 0;
    osc.Info.name.clear();
    osc.STShowFile.SetCaption("");
    OscPlotHooks::Run(osc.Plot.DrawCurvesFromLists);
    osc.BlankOverviewStrip();
    osc.BTUpdate.SetEnabled(false);
}

bool PultrixHost::StartAvailable() const {
    return program_.FormOsc.BTStartRec.Enabled();
}

}  // namespace pultrix
