#include "pultrix/shell/PultrixProgram.h"

namespace pultrix {

PultrixProgram::PultrixProgram(rt::EventLoop& loop) : Loop(loop) {
    // The work windows start visible and minimised.
    for (ui::TForm* child :
         {static_cast<ui::TForm*>(&FormOsc), static_cast<ui::TForm*>(&FormData),
          static_cast<ui::TForm*>(&FormPanel), static_cast<ui::TForm*>(&FormPar),
          static_cast<ui::TForm*>(&FormSet), static_cast<ui::TForm*>(&FormPEB)}) {
        child->SetVisible(true);
        child->SetWindowState(ui::TWindowState::Minimized);
    }
    FormPar.OnToggleFrameMonitor = [this] {
        FormMain.Sequencer.Monitor.Toggle();
        FormMain.RefreshCommView();
    };
}

}  // namespace pultrix
