/*
 * Holds one layout column per user level and spreads a column over the windows. LevelColumnFor
 * picks a column and turns unknown levels into Standard. ApplyUserLevel hands the column to
 * helpers for the parameter window, the oscilloscope and the PEBB viewer. It then sets the main
 * menu items, the panel's "->" button and the setup height directly.
 */
#include "pultrix/shell/UserLevels.h"

#include "platform/text/NumberText.h"
#include "pultrix/shell/PultrixProgram.h"

namespace pultrix {

namespace {

// Indexed by level 0, 1, 2. Advanced and Expert share their sizes and differ only in internal
// data, the oscilloscope expansion and read plan, internal variables, the panel button and the
// PEBB column width.
constexpr LevelColumn kColumns[] = {
    // Standard
    {.parameterWidth = 778,
     .parameterHeight = 495,
     .parameterGridWidth = 614,
     .formatColumnWidth = 0,
     .internalData = false,
     .factoryValues = false,
     .oscilloscopeExpand = false,
     .readPlan = false,
     .internalVariables = false,
     .pebbViewerItem = false,
     .panelExtra = false,
     .setupHeight = TFormSet::kStandardHeight,
     .pebbColumnWidth = 0,
     .pebbView = false,
     .startStopHeight = 25,
     .onlyWithModules = false},
    // Advanced
    {.parameterWidth = 975,
     .parameterHeight = 626,
     .parameterGridWidth = 796,
     .formatColumnWidth = 40,
     .internalData = false,
     .factoryValues = true,
     .oscilloscopeExpand = false,
     .readPlan = false,
     .internalVariables = false,
     .pebbViewerItem = true,
     .panelExtra = false,
     .setupHeight = TFormSet::kAdvancedHeight,
     .pebbColumnWidth = 0,
     .pebbView = true,
     .startStopHeight = 17,
     .onlyWithModules = true},
    // Expert
    {.parameterWidth = 975,
     .parameterHeight = 626,
     .parameterGridWidth = 796,
     .formatColumnWidth = 40,
     .internalData = true,
     .factoryValues = true,
     .oscilloscopeExpand = true,
     .readPlan = true,
     .internalVariables = true,
     .pebbViewerItem = true,
     .panelExtra = true,
     .setupHeight = TFormSet::kAdvancedHeight,
     .pebbColumnWidth = 64,
     .pebbView = true,
     .startStopHeight = 17,
     .onlyWithModules = true},
};

// The number of power modules known: the PEBB table's count, 0 when it is not a number.
int PebbCount(const PultrixProgram& program) {
    // A count that TryStrToInt rejects gives 0, so Advanced and Expert then leave the
    // oscilloscope's PEBB tick and button heights unchanged.
    return txt::TryStrToInt(program.Records.pebb.moduleCount).value_or(0);
}

void ApplyToParameterWindow(TFormPar& window, int level, const LevelColumn& column) {
    window.SetUserLevel(level);
    window.SetWidth(column.parameterWidth);
    window.SetHeight(column.parameterHeight);
    // Both tables get the same widths. Width 0 (Standard) collapses columns 8 to 11 of each.
    for (ui::TStringGrid* grid : {&window.PAR_SG2, &window.PAR_SG4}) {
        for (int c = kFormatColumnFirst; c <= kFormatColumnLast; ++c)
            grid->SetColWidth(c, column.formatColumnWidth);
        grid->SetWidth(column.parameterGridWidth);
    }
    window.PAR_BT_Adv.SetVisible(column.internalData);
    // Unticked before hiding, so a Standard user cannot keep factory values ticked through a
    // hidden box.
    if (!column.factoryValues)
        window.CBGuru.SetChecked(false);
    window.CBGuru.SetVisible(column.factoryValues);
    // The window's own layout runs last (only in its normal state).
    window.FormResize();
}

void ApplyToOscilloscope(TFormOsc& window, const LevelColumn& column, int pebbCount) {
    window.BT_Extend.SetVisible(column.oscilloscopeExpand);
    window.StringGrid11.SetVisible(column.readPlan);
    window.Label2.SetVisible(column.readPlan);
    // Standard (onlyWithModules false) always applies. Advanced with 0 modules skips the block and
    // keeps whatever tick visibility and heights were there before.
    if (!column.onlyWithModules || pebbCount > 0) {
        window.CheckBoxPEBB.SetVisible(column.pebbView);
        window.BTStartRec.SetHeight(column.startStopHeight);
        window.BTStopRec.SetHeight(column.startStopHeight);
    }
}

void ApplyToPebbViewer(TFormPEB& window, const LevelColumn& column) {
    // Modules are numbered from 1. Each module's grid gets the same width on every listed column,
    // which is 0 below Expert.
    for (int number = 1; number <= TFormPEB::kModules; ++number) {
        for (int c : kLevelPebbColumns)
            window.Module(number).grid.SetColWidth(c, column.pebbColumnWidth);
    }
}

}  // namespace

const LevelColumn& LevelColumnFor(int level) {
    // For example, -1 or 5 gives the Standard column.
    if (level < 0 || level > 2)
        level = 0;
    return kColumns[level];
}

void ApplyUserLevel(PultrixProgram& program, int level) {
    const LevelColumn& column = LevelColumnFor(level);
    // The parameter window receives the level as passed, while every size comes from the chosen
    // column.
    ApplyToParameterWindow(program.FormPar, level, column);
    program.FormPas.Hide();
    // The module count is read again on each switch, so it reflects the PEBB records of that
    // moment.
    ApplyToOscilloscope(program.FormOsc, column, PebbCount(program));
    program.FormMain.MenuIntVar.SetVisible(column.internalVariables);
    program.FormMain.PEBBanalyzer1.SetVisible(column.pebbViewerItem);
    program.FormPanel.BTExtra.SetVisible(column.panelExtra);
    program.FormSet.SetHeight(column.setupHeight);
    ApplyToPebbViewer(program.FormPEB, column);
}

}  // namespace pultrix
