#include "pultrix/shell/ParameterBlockLink.h"

#include "pultrix/description/DeviceLookup.h"
#include "pultrix/shell/PultrixProgram.h"

namespace pultrix {

namespace {

bool ValidModule(int module) {
    return module >= 1 && module <= TFormPEB::kModules;
}

}  // namespace

void ParameterBlockLink::ShowStatusText(const std::string& text) {
    program_.FormPar.StaticText1.SetCaption(text);
}

std::string ParameterBlockLink::SizeTypeText(const std::string& sizeCode) {
    const LookupResult row =
        DeviceValue(program_.Host, ParameterSource::Connected, '7', sizeCode, 1);
    return row.HasValue() ? row.Value() : std::string();
}

void ParameterBlockLink::SetModuleTypeText(int module, const std::string& text) {
    if (ValidModule(module))
        program_.FormPEB.Module(module).type.SetCaption(text);
}

void ParameterBlockLink::SetModuleBuildText(int module, const std::string& text) {
    if (ValidModule(module))
        program_.FormPEB.Module(module).build.SetCaption(text);
}

bool ParameterBlockLink::PebbViewerOffered() const {
    return program_.FormMain.PEBBanalyzer1.Visible();
}

void ParameterBlockLink::PresentPowerModules(const PowerModuleLayout& layout) {
    TFormPEB& viewer = program_.FormPEB;
    viewer.SetHeight(layout.viewerHeight);
    for (int module = 1; module <= TFormPEB::kModules; ++module)
        viewer.Module(module).group.SetVisible(
            module == 1 || layout.moduleShown[static_cast<std::size_t>(module - 1)]);
    viewer.StringGrid2.SetVisible(layout.secondCaptionColumnShown);
}

}  // namespace pultrix
