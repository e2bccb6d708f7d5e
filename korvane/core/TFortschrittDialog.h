#pragma once
// The modeless progress dialog of every drive transfer: a caption, four lines of text (the
// newest on top) and a gauge that counts the steps modulo 100. Its creator shows it, calls
// SetCaption and SetText while working and hides or deletes it at the end.

#include <array>

#include "korvane/drive/ProgressSink.h"
#include "korvane/drive/TSprache.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ValueControls.h"

namespace korvane {

inline constexpr int kProgressDialog = 10150;

class TFortschrittDialog : public ui::TDialog, public ProgressSink {
  public:
    static constexpr int kFirstLine = 10151;
    static constexpr int kGauge = 10156;
    static constexpr std::size_t kMaxMovedText = 79;

    // `templateId` is a dialog of the language file (every user passes 10150).
    TFortschrittDialog(ui::TForm* parent, int templateId, TSprache& language);
    ~TFortschrittDialog() override;

    // Empties the four lines, sets the gauge to 0 and the caption to `text`; the step count
    // goes on.
    void SetCaption(const TXResId& text) override;
    // The gauge shows the step count modulo 100, then the count grows by one; the lines move
    // down by one (each moved text cut to 79 characters) and the top line shows `text`.
    void SetText(const TXResId& text) override;
    void SetVisible(bool visible) override { ui::TDialog::SetVisible(visible); }
    void BringToFront() override { ui::TDialog::BringToFront(); }

    int StepCount() const { return stepCount_; }
    const ui::TGauge& Gauge() const { return gauge_; }
    std::string Line(int index) const { return ItemText(kFirstLine + index); }

  protected:
    void SetupWindow() override;

  private:
    TSprache& language_;
    ui::TGauge gauge_;
    int stepCount_ = 0;
};

// The dialog template of `id` from the language file, or an empty template of that id.
const ui::DialogTemplate& LanguageDialog(const TSprache& language, int id);

}  // namespace korvane
