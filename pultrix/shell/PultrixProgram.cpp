#include "pultrix/shell/PultrixProgram.h"

#include "pultrix/shell/ParameterPrinting.h"
#include "pultrix/shell/RecorderPrinting.h"
#include "pultrix/shell/UserLevels.h"

namespace pultrix {

PultrixProgram::PultrixProgram(rt::EventLoop& loop) : Loop(loop) {
    FormMain.Sequencer.AddFamily(Recorder);
    FormMain.Sequencer.AddFamily(PanelCommands);
    // The work windows start visible and minimised. The PEBB viewer starts minimised too but
    // hidden: only its menu item, which the higher user levels offer, shows it.
    for (ui::TForm* child :
         {static_cast<ui::TForm*>(&FormOsc), static_cast<ui::TForm*>(&FormData),
          static_cast<ui::TForm*>(&FormPanel), static_cast<ui::TForm*>(&FormPar),
          static_cast<ui::TForm*>(&FormSet), static_cast<ui::TForm*>(&FormPEB)}) {
        child->SetVisible(child != &FormPEB);
        child->SetWindowState(ui::TWindowState::Minimized);
    }
    FormPar.OnNotAvailable = [this](const std::string& caption) {
        FormMain.LogNotAvailable(caption);
    };
    FormOsc.OnNotAvailable = FormPar.OnNotAvailable;
    // The user level dialog belongs to the main window as the test panel does, so the window
    // system brings it up in front of the test panel, not behind it.
    FormPas.SetPopupParent(&FormMain);
    FormPas.OnApplyLevel = [this](int level) { ApplyUserLevel(*this, level); };
    FormPar.OnPrint = [this] { PrintParameterSource(*this); };
    // The curves of the shown recording as the plot shows them; the values of the unit whose
    // table is in front.
    FormOsc.OnPrintCurves = [this] {
        PrintRecordedCurves(*this, {&FormOsc.Store, Curves.View.firstShown, Curves.View.sampleCount,
                                    Curves.View.zoom});
    };
    FormOsc.OnPrintValues = [this] { PrintRecordedValues(*this, FormOsc.SelectedUnit()); };
    FormPar.OnToggleFrameMonitor = [this] {
        FormMain.Sequencer.ToggleMonitor();
        FormMain.RefreshCommView();
    };
    ConnectTransfers();
    ConnectCurves();
}

}  // namespace pultrix
