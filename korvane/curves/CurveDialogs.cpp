/*
 * Two settings dialogs and the help calls they share. The diagram-count dialog accepts 1 to 5 and
 * writes it to the caller's int only on OK. The time-base dialog edits duration and interval
 * through a TimeBase. Its DurationChanged and IntervalChanged each pull the other quantity into
 * limits set by plot width P and smallest interval M. The dialog re-checks at setup and whenever
 * an edit loses focus, then rewrites both edits and both limit texts through Show. On OK it asks
 * for confirmation when the check altered the entries, and only then writes duration and interval
 * back; the destructor closes the help.
 */
#include "korvane/curves/CurveDialogs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "korvane/core/TFortschrittDialog.h"
#include "korvane/drive/SystemSettings.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/runtime/UserInteraction.h"
#include "platform/ui/StdControls.h"

namespace korvane {

namespace {

constexpr int kHelpTimeBase = 10212;

// Output longer than 127 characters is cut off.
std::string Format(const char* format, auto... args) {
    char text[128];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

std::uint32_t ToInterval(double ms) {
    // Zero, negative and NaN give 0; values from 4294967295 upward stay at that value; fractions
    // are dropped.
    if (!(ms > 0))
        return 0;
    return ms >= 4294967295.0 ? 4294967295u : static_cast<std::uint32_t>(ms);
}

}  // namespace

void ShowDialogHelp(TSprache& language, const std::string& helpPath, int context) {
    rt::UserInteraction& services = language.Services();
    // Quits the help first, so any topic shown before closes before the new one opens.
    services.ShowHelp(helpPath, rt::HelpCommand::Quit, 0);
    services.ShowHelp(helpPath, rt::HelpCommand::Context, static_cast<unsigned long>(context));
}

void CloseDialogHelp(TSprache& language, const std::string& helpPath) {
    language.Services().ShowHelp(helpPath, rt::HelpCommand::Quit, 0);
}

TIKAnzDiagrDlg::TIKAnzDiagrDlg(ui::TForm* parent, TSprache& language, int* count, int templateId)
    : ui::TDialog(parent, LanguageDialog(language, templateId)),
      language_(language),
      count_(count) {
    Commands().Bind(1, [this] { CmOk(); });
}

void TIKAnzDiagrDlg::SetupWindow() {
    SetItemText(kCount, std::to_string(*count_));
}

void TIKAnzDiagrDlg::CmOk() {
    // Only nine characters are read, and "%i" takes octal and hex too: "010" reads as 8; a text
    // that is not a number counts as 0 and is refused.
    const std::string text = ItemText(kCount).substr(0, 9);
    int count = 0;
    if (std::sscanf(text.c_str(), "%i", &count) != 1)
        count = 0;
    if (count >= 1 && count <= 5) {
        *count_ = count;
        CloseWindow(1);
        return;
    }
    // Out of range: an error box, and the dialog stays open.
    language_.NumberedMessageBox(13100, 1211, 13111, rt::MB_OK | rt::MB_ICONERROR);
}

void TimeBase::DurationChanged(TSprache& language) {
    // P is at least 1, so the divisions by p never divide by zero.
    const int p = std::max(P, 1);
    // Three curves give M = 75, so the duration is at least 0.75 s.
    if (D < M * 0.01)
        D = M * 0.01;
    // The interval is at most a tenth of the duration: D = 2.5 s allows at most 250 ms.
    if (I > D * 1000 * 0.1)
        I = ToInterval(D * 1000 * 0.1);
    const std::uint32_t l = ToInterval(D * 1000 / p);
    // The ms per pixel come last and win over the ceiling above: D = 2.5 and P = 500 give l = 5.
    if (I < l)
        I = l;
    // With D = 2.5, P = 500 and M = 75 this shows "(75 ... 250) ms".
    IntervalLimits = Format("(%lu ... %lu) ms", static_cast<unsigned long>(std::max(l, M)),
                            static_cast<unsigned long>(ToInterval(D * 100)));
    DurationLimits = language.Format(13360, {M * 0.01});
}

void TimeBase::IntervalChanged(TSprache& language) {
    const int p = std::max(P, 1);
    if (I < M)
        I = M;
    if (I * 0.01 > D)
        D = I * 0.01;
    // This cap is applied after the floor above and wins: I = 10 and P = 500 allow at most 5 s.
    if (I * 0.001 * p < D)
        D = I * 0.001 * p;
    IntervalLimits = language.Format(13361, {static_cast<long long>(M)});
    DurationLimits = Format("(%.3f ... %.3f) s", I * 0.01, I * 0.001 * p);
}

TIKTimeDlg::TIKTimeDlg(ui::TForm* parent, TSprache& language, const TSystemSettings& settings,
                       int plotWidth, int curveCount, float* messdauer,
                       std::uint32_t* messintervall, int templateId)
    : ui::TDialog(parent, LanguageDialog(language, templateId)),
      language_(language),
      settings_(settings),
      messdauer_(messdauer),
      messintervall_(messintervall) {
    base_.D = *messdauer;
    base_.I = *messintervall;
    base_.P = plotWidth;
    // 25 ms per curve; a negative count gives 0.
    base_.M = static_cast<std::uint32_t>(25 * std::max(curveCount, 0));
    Commands().Bind(1, [this] { CmOk(); });
    Commands().Bind(
        9, [this] { ShowDialogHelp(language_, settings_.Profile.HelpPath, kHelpTimeBase); });
    for (int id : {kDuration, kInterval})
        if (auto* edit = ItemAs<ui::TEdit>(id))
            edit->OnExit = [this] { CheckTimeBase(); };
}

TIKTimeDlg::~TIKTimeDlg() {
    CloseDialogHelp(language_, settings_.Profile.HelpPath);
}

void TIKTimeDlg::SetupWindow() {
    // The first check skips reading both edits but still sets the limit texts from the values
    // passed in.
    CheckTimeBase();
    firstCheck_ = false;
}

void TIKTimeDlg::Show() {
    // These texts are the baseline CheckTimeBase compares against, so only an edit differing from
    // what was shown is re-read.
    shownDuration_ = Format("%.3f", base_.D);
    shownInterval_ = Format("%lu", static_cast<unsigned long>(base_.I));
    SetItemText(kDuration, shownDuration_);
    SetItemText(kInterval, shownInterval_);
    SetItemText(kDurationLimits, base_.DurationLimits);
    SetItemText(kIntervalLimits, base_.IntervalLimits);
}

void TIKTimeDlg::CheckTimeBase() {
    const std::string duration = ItemText(kDuration).substr(0, 19);
    if (firstCheck_ || duration != shownDuration_) {
        double d = 0;
        // A text that is not a number keeps the old duration, but the limits are still applied
        // again.
        if (!firstCheck_ && std::sscanf(duration.c_str(), "%lf", &d) == 1 && std::isfinite(d))
            base_.D = d;
        base_.DurationChanged(language_);
    }
    const std::string interval = ItemText(kInterval).substr(0, 19);
    // The interval is handled after the duration, so when both changed, its adjustment can
    // override the duration just entered.
    if (!firstCheck_ && interval != shownInterval_) {
        unsigned long i = 0;
        if (std::sscanf(interval.c_str(), "%lu", &i) == 1)
            base_.I = static_cast<std::uint32_t>(std::min(i, 4294967295ul));
        base_.IntervalChanged(language_);
    }
    Show();
}

void TIKTimeDlg::CmOk() {
    double d = 0;
    unsigned long i = 0;
    // The raw entries are read before the check, so they can be compared with what the check made
    // of them.
    if (std::sscanf(ItemText(kDuration).c_str(), "%lf", &d) != 1)
        d = base_.D;
    if (std::sscanf(ItemText(kInterval).c_str(), "%lu", &i) != 1)
        i = base_.I;
    CheckTimeBase();
    // An entered "2.5" formats as "2.500" and matches; if the check raised the interval, the texts
    // differ and the question is asked.
    const bool unchanged =
        Format("%.3f", d) == shownDuration_ && std::to_string(i) == shownInterval_;
    // Any answer but yes leaves the dialog open with the adjusted values shown.
    if (!unchanged && language_.NumberedMessageBox(13952, 1212, 13362,
                                                   rt::MB_YESNO | rt::MB_ICONQUESTION) != rt::IDYES)
        return;
    *messdauer_ = static_cast<float>(base_.D);
    *messintervall_ = base_.I;
    CloseWindow(1);
}

}  // namespace korvane
