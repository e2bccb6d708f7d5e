#pragma once
// The curve window's settings dialogs: the number of diagrams and the time base; the help the
// settings dialogs share.

#include <cstdint>
#include <string>

#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TSprache.h"
#include "platform/ui/Dialog.h"

namespace korvane {

inline constexpr int kDiagramCountDialog = 10266;
inline constexpr int kTimeBaseDialog = 10272;

// A settings dialog's help button: closes the help shown before and opens topic `context` of
// the help file `helpPath`.
void ShowDialogHelp(TSprache& language, const std::string& helpPath, int context);
// Closes the help a settings dialog opened; its destructor runs it.
void CloseDialogHelp(TSprache& language, const std::string& helpPath);

// The number of diagrams, 1 to 5 ("%i": 05 is 5, 0x3 is 3).
class TIKAnzDiagrDlg : public ui::TDialog {
  public:
    static constexpr int kCount = 10261;
    TIKAnzDiagrDlg(ui::TForm* parent, TSprache& language, int* count,
                   int templateId = kDiagramCountDialog);

  protected:
    void SetupWindow() override;

  private:
    void CmOk();
    TSprache& language_;
    int* count_;
};

// The time base and its limits: duration D in s, interval I in ms, for a plot P pixels wide and
// a smallest interval M = 25 ms per curve. Each side keeps the other within its limits.
struct TimeBase {
    double D = 0.0;
    std::uint32_t I = 0;
    int P = 1;
    std::uint32_t M = 0;
    std::string DurationLimits;  // with the interval limits: either formed here or by
    std::string IntervalLimits;  // the language's formats (kinds "f" and "i")
    // The duration was entered (or the first check): the interval follows it.
    void DurationChanged(TSprache& language);
    // The interval was entered: the duration follows it.
    void IntervalChanged(TSprache& language);
};

class TIKTimeDlg : public ui::TDialog {
  public:
    static constexpr int kInterval = 10267, kDurationLimits = 10268, kIntervalLimits = 10270,
                         kDuration = 10271;
    TIKTimeDlg(ui::TForm* parent, TSprache& language, const TSystemSettings& settings,
               int plotWidth, int curveCount, float* messdauer, std::uint32_t* messintervall,
               int templateId = kTimeBaseDialog);
    ~TIKTimeDlg() override;

    void CheckTimeBase();
    const TimeBase& Values() const { return base_; }

  protected:
    void SetupWindow() override;

  private:
    void CmOk();
    void Show();
    TSprache& language_;
    const TSystemSettings& settings_;
    float* messdauer_;
    std::uint32_t* messintervall_;
    TimeBase base_;
    bool firstCheck_ = true;
    std::string shownDuration_;
    std::string shownInterval_;
};

}  // namespace korvane
