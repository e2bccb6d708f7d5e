// The curve window's settings and print commands.
#include "korvane/curves/CurveDialogs.h"
#include "korvane/curves/CurveSettings.h"
#include "korvane/curves/TIKEinstDlg.h"
#include "korvane/curves/TIKFenster.h"
#include "korvane/curves/TIstWertKurvePrintout.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TSprache.h"
#include "platform/runtime/LocalTime.h"
#include "platform/ui/Printers.h"

namespace korvane {

// The dialog edits a local copy and is destroyed before the result is applied. An unchanged count,
// or one outside 1..kMaxDiagrams, is ignored. Otherwise the diagrams are resized, laid out again,
// given new drawing contexts and repainted, in that order.
void TIKFenster::SetDiagramCount() {
    int count = setup_.DiagramCount();
    {
        TIKAnzDiagrDlg dialog(this, language_, &count);
        RunModal(dialog);
    }
    if (count == setup_.DiagramCount() || count < 1 || count > kMaxDiagrams)
        return;
    setup_.Diagrams.resize(static_cast<std::size_t>(count));
    ArrangeDiagrams();
    PrepareDiagramDCs();
    PaintAll();
}

// The dialog writes straight into setup_. The old values are kept so that a repaint happens only
// after OK with a changed duration or interval.
void TIKFenster::EditTimeBase() {
    const float duration = setup_.Messdauer;
    const std::uint32_t interval = setup_.Messintervall;
    int result = 0;
    {
        TIKTimeDlg dialog(this, language_, settings_, plotWidth_, setup_.CurveCount(),
                          &setup_.Messdauer, &setup_.Messintervall);
        result = RunModal(dialog);
    }
    if (result == 1 && (duration != setup_.Messdauer || interval != setup_.Messintervall))
        PaintAll();
}

// The caption numbers the diagram from 1, so d=0 of 3 diagrams gives 1 and 3. inUse lists the
// designator of every curve. The reset callback removes the curve section of the current series
// from the settings file.
void TIKFenster::EditDiagramCurves(int d) {
    if (d < 0 || d >= setup_.DiagramCount())
        return;
    std::vector<std::string> inUse;
    for (int k = 0; k < setup_.CurveCount(); ++k)
        inUse.push_back(setup_.Curve(k)->Designator);
    const std::string caption = language_.Format(
        13357, {static_cast<long long>(d + 1), static_cast<long long>(setup_.DiagramCount())});
    int result = 0;
    bool reloaded = false;
    {
        TIKEinstDlg dialog(this, language_, settings_, caption, setup_, d, inUse, recordingSaved_);
        dialog.ResetSettings = [this] {
            RemoveIniSection(settings_.Profile.IniPath, CurveSection(Series207x()));
        };
        dialog.RunModal = RunModal;
        result = RunModal(dialog);
        reloaded = dialog.SettingsReloaded;
    }
    // The method goes on after OK, or after a reload even when the dialog was cancelled; a reload
    // first loads the curve settings again.
    if (result != 1 && !reloaded)
        return;
    if (reloaded)
        LoadCurveSettings();
    // The shown recording no longer fits the curves: it is discarded.
    recordingSaved_ = true;
    fileName_.clear();
    ClearSamples();
    PaintAll();
}

// Nothing happens when no printer is chosen. The printout gets the setup, samples, file name,
// series and current time, and prints on the chosen printer.
void TIKFenster::PrintCurves() {
    const std::unique_ptr<gfx::TPrinter> printer = ui::ChoosePrinter();
    if (!printer)
        return;
    TIstWertKurvePrintout printout(
        language_, {&setup_, &samples_, fileName_, Series207x(), rt::Now()}, *printer);
    printout.Print();
}

}  // namespace korvane
