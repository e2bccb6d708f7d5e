/*
 * Serves the parameter-block decoder. Status text goes to the parameter window, and size codes are
 * looked up in the connected source's descriptions. Module type and build texts are stored both in
 * the program's records and in the PEB window's module captions, so the two stay in step. A power
 * module count is stored, the PEB window regroups its modules, and the oscilloscope may be offered
 * its PEBB view.
 */
#include "pultrix/shell/ParameterBlockLink.h"

#include "pultrix/description/DeviceLookup.h"
#include "pultrix/description/PowerModuleCount.h"
#include "pultrix/shell/PultrixProgram.h"

namespace pultrix {

namespace {

// Modules are numbered from 1, so module 1 maps to index 0 and module kModules to the last index;
// 0, negative or larger numbers are ignored by both setters.
bool ValidModule(int module) {
    return module >= 1 && module <= TFormPEB::kModules;
}

}  // namespace

void ParameterBlockLink::ShowStatusText(const std::string& text) {
    program_.FormPar.StaticText1.SetCaption(text);
}

std::string ParameterBlockLink::SizeTypeText(const std::string& sizeCode) {
    // Field 1 of the connected source's row for the size code; with no such row the text is empty.
    const LookupResult row =
        DeviceValue(program_.Host, ParameterSource::Connected, '7', sizeCode, 1);
    return row.HasValue() ? row.Value() : std::string();
}

void ParameterBlockLink::SetModuleTypeText(int module, const std::string& text) {
    if (!ValidModule(module))
        return;
    // The record is written before the caption, both at the same module index.
    program_.Records.pebb.modules[static_cast<std::size_t>(module - 1)].typeText = text;
    program_.FormPEB.Module(module).type.SetCaption(text);
}

void ParameterBlockLink::SetModuleBuildText(int module, const std::string& text) {
    if (!ValidModule(module))
        return;
    program_.Records.pebb.modules[static_cast<std::size_t>(module - 1)].buildText = text;
    program_.FormPEB.Module(module).build.SetCaption(text);
}

void ParameterBlockLink::PresentPowerModules(std::int32_t count) {
    SetPowerModuleCount(program_.Records, count);
    program_.FormPEB.ShowModuleGroups();
    // The levels that offer the viewer also offer recording the modules.
    if (count > 0 && program_.FormMain.PEBBanalyzer1.Visible()) {
        TFormOsc& osc = program_.FormOsc;
        osc.CheckBoxPEBB.SetVisible(true);
        osc.BTStartRec.SetHeight(TFormOsc::kStartStopHeightWithPebbView);
        osc.BTStopRec.SetHeight(TFormOsc::kStartStopHeightWithPebbView);
    }
}

}  // namespace pultrix
