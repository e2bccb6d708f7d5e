#pragma once
// The curves of one diagram: which quantity each of up to six rows shows and its scale. A row
// takes a quantity chosen from the definitions (or keeps its fields when a designator is typed);
// clearing a row removes its curve; a designator another curve shows is refused. OK rebuilds the
// diagram's curves from the used rows, without gaps.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "korvane/core/TSprache.h"
#include "korvane/curves/CurveData.h"
#include "platform/ui/Dialog.h"

namespace korvane {

inline constexpr int kCurveSettingsDialog = 10269;

class TIKEinstDlg : public ui::TDialog {
  public:
    static constexpr int kCombo = 10230, kMax = 10236, kMin = 10242, kUnit = 10248,
                         kAddress = 10254, kDefinitions = 10263;

    // `inUse`: the designators of every curve of every diagram. `recordingSaved`: whether the
    // window holds no unsaved recording (OK asks before discarding one).
    TIKEinstDlg(ui::TForm* parent, TSprache& language, std::string caption, CurveSetup& setup,
                int diagram, std::vector<std::string> inUse, bool recordingSaved,
                int templateId = kCurveSettingsDialog);

    void TakeQuantity(int row);
    void CheckSlotText(int row);
    // OK: false when the user kept the dialog open.
    bool ApplyCurveSettings();
    // Opens the quantity definitions; after a reset of the settings this dialog ends too.
    void EditQuantityDefinitions();
    bool SlotUsed(int row) const { return rows_[static_cast<std::size_t>(row)].used; }
    int InUseCount() const { return static_cast<int>(inUse_.size()); }

    // Removes the settings section (the reset of the definitions); set by the window.
    std::function<void()> ResetSettings;
    // Set when the definitions were reset, so the window reads its settings again.
    bool SettingsReloaded = false;
    // Runs the definitions dialog; the tests answer it in place of the user.
    std::function<int(ui::TDialog&)> RunModal = [](ui::TDialog& d) { return d.Execute(); };

  protected:
    void SetupWindow() override;

  private:
    struct Row {
        bool used = false;
        Tini_struct fields;  // designator and hidden fields of the row
    };
    void ShowRow(int row);
    void EmptyRow(int row);
    void Release(int row);

    TSprache& language_;
    CurveSetup& setup_;
    int diagram_;
    std::vector<std::string> inUse_;
    bool recordingSaved_;
    std::array<Row, kMaxCurves> rows_{};
};

}  // namespace korvane
