/*
 * Builds the table through which a language file's keys are applied. Each key maps to a list of
 * setters, and each setter writes one text into a form, control, menu item, grid heading or
 * message entry. One key may feed several targets, such as a window's title and its View menu
 * item, or the same control in every channel row or unit. Some setters ignore the text and only
 * rename fields after the captions they depend on. The setters capture the program's forms by
 * reference, so the map is usable only while the PultrixProgram it was built from lives.
 */
#include "pultrix/shell/LanguageTargets.h"

#include "pultrix/shell/PultrixProgram.h"

namespace pultrix {

namespace {

// Each overload wraps one kind of captioned object in a setter that captures it by reference.
TextSetter Caption(ui::TForm& form) {
    return [&form](const std::string& text) { form.SetCaption(text); };
}
TextSetter Caption(ui::TCaptionControl& control) {
    return [&control](const std::string& text) { control.SetCaption(text); };
}
TextSetter Caption(ui::TRadioGroup& group) {
    return [&group](const std::string& text) { group.SetCaption(text); };
}
TextSetter Caption(ui::TMenuItem& item) {
    return [&item](const std::string& text) { item.SetCaption(text); };
}
TextSetter Caption(ColumnHeadings& headings) {
    return [&headings](const std::string& text) { headings.SetCaption(text); };
}
// An item index the group does not have is skipped, so a text for a third choice does nothing on a
// group with two items.
TextSetter Item(ui::TRadioGroup& group, int index) {
    return [&group, index](const std::string& text) {
        if (index < group.Count())
            group.SetItem(index, text);
    };
}
TextSetter Heading(ui::TStringGrid& grid, int column) {
    // Writes row 0 of the given column, the grid's heading line.
    return [&grid, column](const std::string& text) { grid.Cells[column][0] = text; };
}

}  // namespace

std::map<std::string, std::vector<TextSetter>> LanguageTargets(PultrixProgram& p) {
    std::map<std::string, std::vector<TextSetter>> keys;
    // keys[key] creates a key's list on first use, and push_back keeps each key's setters in the
    // order they are added here.
    auto add = [&keys](const std::string& key, TextSetter setter) {
        keys[key].push_back(std::move(setter));
    };
    TFormMain& m = p.FormMain;
    TFormSet& set = p.FormSet;
    TFormPar& par = p.FormPar;
    TFormOsc& osc = p.FormOsc;
    TFormData& data = p.FormData;

    // Window titles with their View items.
    add("FormOsc", Caption(osc));
    add("FormOsc", Caption(m.MenuOsc));
    add("FormPar", Caption(par));
    add("FormPar", Caption(m.MenuPar));
    add("FormSet", Caption(set));
    add("FormSet", Caption(m.MenuSetup));
    add("FormPas", Caption(p.FormPas));
    add("FormAbout", Caption(p.AboutBox));
    add("FormCustomer", Caption(data));
    add("FormCustomer", Caption(m.MenuCustomer));
    add("FormCtrl", Caption(p.FormPanel));
    add("FormCtrl", Caption(m.MenuCtrlPanel));

    // Main window menus.
    const std::pair<const char*, ui::TMenuItem*> menus[] = {
        {"MenuFile", &m.MenuFile},
        {"MenuLevel", &m.MenuLevel},
        {"MenuView", &m.MenuView},
        {"MenuHelp", &m.MenuHelp},
        {"MenuAbout", &m.MenuAbout},
        {"MenuLanguage", &m.MenuLanguage},
        {"MenuCascade", &m.MenuCascade},
        {"MenuTile", &m.MenuTile},
        {"MenuOpenPar", &m.MenuOpenPar},
        {"MenuOpenLogg", &m.MenuOpenLogg},
        {"MenuSaveParameterConnected", &m.MenuSaveConn},
        {"MenuSaveParameterFile", &m.MenuSaveFile},
        {"MenuSaveLoggedFile", &m.MenuSaveLoggedFile},
        {"MenuImportParameters", &m.MenuImport},
        {"MenuExportParameterConnected", &m.MenuExportConn},
        {"MenuExportParameterFile", &m.MenuExportFile},
        {"MenuPrintParameterConnected", &m.MenuPrintConn},
        {"MenuPrintParameterFile", &m.MenuPrintFile},
        {"MenuOpenSettings", &m.MenuOpenSettings},
        {"MenuSaveSettings", &m.MenuSaveSettings},
        {"MenuExit", &m.MenuExit},
        {"MenuSetLevel", &m.MenuLevelSet},
    };
    for (const auto& [key, item] : menus)
        add(key, Caption(*item));

    // Setup window.
    add("Label1FormSetup", Caption(set.SET_L1));
    add("Label2FormSetup", Caption(set.SET_L2));
    add("Label3FormSetup", Caption(set.SET_L3));
    add("Label4FormSetup", Caption(set.SET_L4));
    // The three labels share one key, so one text appears on all three.
    for (ui::TLabel* label : {&set.SET_L5, &set.SET_L6, &set.SET_L7})
        add("Label5FormSetup", Caption(*label));
    for (int k = 1; k <= TFormSet::kChannels; ++k) {
        TFormSet::ChannelRow& row = set.Channel(k);
        add("RadioBox1FormSetup", Caption(row.Selection));
        add("RadioBox1FormSetup", Caption(row.DataFileButton));
        add("Selection1FormSetup", Item(row.Selection, 0));
        add("Selection2FormSetup", Item(row.Selection, 1));
        // The list of the files chosen by hand is read by that choice.
        add("Selection2FormSetup", [&set](const std::string&) { set.NameFieldsByHeadings(); });
        add("ButtonAddFormSetup", Caption(row.BTAdd));
        add("ButtonClearFormSetup", Caption(row.BTClear));
    }
    // The rows' choices and buttons are named by their captions.
    for (const char* key : {"RadioBox1FormSetup", "ButtonAddFormSetup", "ButtonClearFormSetup"})
        add(key, [&set](const std::string&) { set.NameFieldsByHeadings(); });
    // The main window's clear button takes its text from the setup window's key.
    add("ButtonClearFormSetup", Caption(m.Main_BT_Clear));
    add("CB_Import_When_Connect", Caption(set.AdCBReadDefault));

    // Parameter window, with the column headings of the PEBB viewer's register grids.
    for (ui::TStringGrid* grid : {&par.PAR_SG2, &par.PAR_SG4})
        for (int column = 0; column < 4; ++column)
            add("Column" + std::to_string(column + 1) + "FormPar", Heading(*grid, column));
    // Each module grid takes its unit, value, min and max headings from the parameter window's
    // keys, so "Column3FormPar" also heads column 2 of both register grids.
    for (int module = 1; module <= TFormPEB::kModules; ++module) {
        ui::TStringGrid& grid = p.FormPEB.Module(module).grid;
        add("Column3FormPar", Heading(grid, TFormPEB::kUnitColumn));
        add("Column5FormPar", Heading(grid, TFormPEB::kValueColumn));
        add("LabelMinFormPar", Heading(grid, TFormPEB::kMinColumn));
        add("LabelMaxFormPar", Heading(grid, TFormPEB::kMaxColumn));
    }
    add("LabelMinFormPar", Caption(par.PAR_LMIN));
    add("LabelMaxFormPar", Caption(par.PAR_LMAX));
    add("RadioButton1FormPar", Caption(par.PAR_RB_Conn));
    add("RadioButton2FormPar", Caption(par.PAR_RB_File));
    add("LabelDataFile", Caption(par.PAR_LDataFile));
    add("GroupBox1FormPar", Caption(par.PAR_GB_SRC));
    add("GroupBox2FormPar", Caption(par.PAR_GBRANGE));
    add("ButtonImportFormPar", Caption(par.PAR_BT_Import));
    add("ButtonExportFormPar", Caption(par.PAR_BT_Export));
    add("ButtonCancelFormPar", Caption(par.BTNew_Cancel));
    add("ButtonNewFormPar", Caption(par.PAR_BT_New));
    add("ButtonOpenFormPar", Caption(par.PAR_BT_Open));
    add("ButtonSaveFormPar", Caption(par.PAR_BT_Save));
    add("CBOnLineEdit", Caption(par.CBOLE));
    add("GBOptionData", Caption(par.GroupBox4));
    add("CBFactoryData", Caption(par.CBGuru));
    add("CBReadoutsData", Caption(par.CBReadOuts));
    add("CBChangesOnly", Caption(par.CBChangesOnly));
    add("ButtonPrintFormPar", Caption(par.PAR_BT_Print));
    // One print text labels the parameter window's print button and both of the oscilloscope
    // window's print buttons.
    add("ButtonPrintFormPar", Caption(osc.BTPrint));
    add("ButtonPrintFormPar", Caption(osc.BTPrintValue));

    // User-level dialog.
    add("GroupBoxFormPas", Caption(p.FormPas.PAS_RG1));
    add("Label1FormPas", Caption(p.FormPas.Label1));
    add("ButtonCancelFormPas", Caption(p.FormPas.CancelButton));
    // The three keys fill items 0 to 2 of the same group.
    add("RadioButton1FormPas", Item(p.FormPas.PAS_RG1, 0));
    add("RadioButton2FormPas", Item(p.FormPas.PAS_RG1, 1));
    add("RadioButton3FormPas", Item(p.FormPas.PAS_RG1, 2));

    // Message table.
    for (int index = 0; index < MessageTable::kCount; ++index)
        add("ERR_MSG" + std::to_string(index + 1),
            [&m, index](const std::string& text) { m.Messages.SetText(index, text); });

    // Oscilloscope window.
    add("ButtonStartRecOsc", Caption(osc.BTStartRec));
    add("ButtonPauseRecOsc", Caption(osc.BTPauseRec));
    add("ButtonStopRecOsc", Caption(osc.BTStopRec));
    add("LabelSampletimeOsc", Caption(osc.LabelSampletime));
    // Both spellings of the sample-time key set the same label, so a language file that uses
    // either one works.
    add("LabelSampleTimeOsc", Caption(osc.LabelSampletime));
    add("GroupBoxRecOsc", Caption(osc.GroupBoxRec));
    add("GroupBoxFileOsc", Caption(osc.GroupBoxFile));
    add("ButtonLoadOsc", Caption(osc.BTLoad));
    add("ButtonSaveOsc", Caption(osc.BTSave));
    add("ButtonZoomInOsc", Caption(osc.BTZoomIn));
    add("ButtonZoomOutOsc", Caption(osc.BTZoomOut));
    add("GroupBoxLineWidthOsc", Caption(osc.GBLineWidth));
    add("LabelThinOsc", Item(osc.GBLineWidth, 0));
    add("LabelFatOsc", Item(osc.GBLineWidth, 1));
    add("GroupBoxEnvironmentOsc", Caption(osc.GBEnvironment));
    add("LabelBackgroundOsc", Caption(osc.LabelBackground));
    add("LabelLinesOsc", Caption(osc.LabelLines));
    add("BTUpdateOsc", Caption(osc.BTUpdate));
    add("LabelVersionOsc", Caption(osc.LabelVersion));
    add("LabelUnitOsc", Caption(osc.LabelUnit));
    add("LabelDateOsc", Caption(osc.LabelDate));
    add("LabelStartTimeOsc", Caption(osc.LabelStartTime));
    add("LabelStopTimeOsc", Caption(osc.LabelStopTime));
    add("LabelDataFileOsc", Caption(osc.LabelDataFile));
    add("LabelComplFNameOsc", Caption(osc.LabelComplFName));

    // Control panel: each key acts on the same control of all four units.
    for (int unit = 1; unit <= 4; ++unit) {
        TFormPanel::UnitRow& row = p.FormPanel.Unit(unit);
        add("RBRefFormCtrl", Caption(row.RGRefsource));
        add("RBStStpFormCtrl", Caption(row.RGStStpsource));
        // Both source groups of a unit share the RB1 to RB3 item texts.
        for (ui::TRadioGroup* group : {&row.RGRefsource, &row.RGStStpsource}) {
            add("RB1FormCtrl", Item(*group, 0));
            add("RB2FormCtrl", Item(*group, 1));
            add("RB3FormCtrl", Item(*group, 2));
        }
        add("RGRefValFormCtrl", [&row](const std::string& text) { row.SetReferenceCaption(text); });
        add("RGStStpFormCtrl", Caption(row.GBRun));
        add("BTRevFormCtrl", Caption(row.BT_Rev));
        add("BTFwdFormCtrl", Caption(row.BT_Fwd));
        add("BTStpFormCtrl", Caption(row.BT_Stp));
    }

    // Customer data window.
    add("GBCompanyData", Caption(data.GroupBoxCompany));
    add("GBProjectData", Caption(data.GroupBoxProject));
    add("GBCommData", Caption(data.GroupBoxCommission));
    add("GBUnitData", Caption(data.GroupBoxUnit));
    // Three labels share the name text.
    for (ui::TLabel* label : {&data.Label1, &data.Label9, &data.Label13})
        add("LabelNameData", Caption(*label));
    add("LabelAddressData", Caption(data.Label2));
    // Listed after the address caption, this setter ignores the text and runs NameAddressLines.
    add("LabelAddressData", [&data](const std::string&) { data.NameAddressLines(); });
    add("LabelCountryData", Caption(data.Label3));
    add("LabelTelData", Caption(data.Label4));
    add("LabelContactData", Caption(data.Label10));
    add("LabelApplData", Caption(data.Label16));
    add("LabelSNData", Caption(data.LabelSerialNumber));
    // The map is returned by value, but its setters still refer to the program's controls.
    return keys;
}

}  // namespace pultrix
