// The Flash menu's handlers, the timer that drives a run, and the window's side of the run's
// host: the status line and its detail line, message boxes, the Flash menu and the expert ticks.
#include "flash/Unit1.h"

namespace flash {

void TForm1::MegaFlash1Click() {
    Run.StartMegaFlash();
}

void TForm1::FlashPLC1Click() {
    Run.StartPlcFlash();
}

void TForm1::FlashProduction1Click() {
    Run.StartProductionFlash();
}

void TForm1::Timer1Timer() {
    Run.Tick();
}

void TForm1::ShowStatus(const std::string& status, const std::string& detail) {
    Label4.SetCaption(status);
    Label8.SetCaption(detail);
}

int TForm1::ShowMessage(const std::string& text, const std::string& caption, unsigned style) {
    return dialogs_.MessageBox(text, caption, style);
}

void TForm1::EnableFlashMenu(bool enabled) {
    Flash1.SetEnabled(enabled);
}

ExpertOptions TForm1::Options() const {
    return {SkipFlashFileCheck1.Checked(), AlwaysFlashSlow1.Checked(), AlwaysFlashFast1.Checked()};
}

}  // namespace flash
