#pragma once
// The curves of one diagram: which quantity each of up to six rows shows and its scale. A row
// takes a quantity chosen from the definitions; a typed designator that no definition has opens
// the definitions dialog for it (the row takes the new definition, or is restored when that is
// cancelled); clearing a row removes its curve; a designator another curve shows is refused. OK
// rebuilds the diagram's curves from the used rows, without gaps. The address column is hidden
// until the details are shown.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "korvane/curves/CurveData.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TSprache.h"
#include "platform/ui/Dialog.h"

namespace korvane {

inline constexpr int kCurveSettingsDialog = 10269;

class TIKEinstDlg : public ui::TDialog {
  public:
    static constexpr int kCombo = 10230, kMax = 10236, kMin = 10242, kUnit = 10248,
                         kAddress = 10254, kDetails = 10262, kDefinitions = 10263;

    // `inUse`: the designators of every curve of every diagram. `recordingSaved`: whether the
    // window holds no unsaved recording (OK asks before discarding one).
    TIKEinstDlg(ui::TForm* parent, TSprache& language, const TSystemSettings& settings,
                std::string caption, CurveSetup& setup, int diagram, std::vector<std::string> inUse,
                bool recordingSaved, int templateId = kCurveSettingsDialog);
    ~TIKEinstDlg() override;

    void TakeQuantity(int row);
    void CheckSlotText(int row);
    // Widens the dialog by the address column, or narrows it again.
    void ToggleDetails();
    // OK: false when the user kept the dialog open.
    bool ApplyCurveSettings();
    // Opens the quantity definitions for the designator of the row changed last: to edit the
    // definitions (`existing`), or to define a typed designator. The row takes the definition
    // the dialog ends with on OK and keeps what it showed before otherwise. After a reset of the
    // settings this dialog ends too.
    void EditQuantityDefinition(bool existing);
    bool SlotUsed(int row) const { return rows_[static_cast<std::size_t>(row)].used; }
    int InUseCount() const { return static_cast<int>(inUse_.size()); }
    bool DetailsShown() const { return detailsShown_; }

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
    void FillDesignators();
    // The row shows the definition the definitions dialog ended with and becomes used.
    void TakeDefinition(int row);
    bool RowOpen(int row) const;

    TSprache& language_;
    const TSystemSettings& settings_;
    CurveSetup& setup_;
    int diagram_;
    std::vector<std::string> inUse_;
    bool recordingSaved_;
    std::array<Row, kMaxCurves> rows_{};
    // Each row as it was when it was last left, for a cancelled definition of a typed designator.
    std::array<Row, kMaxCurves> leftRows_{};
    // The definition taken over last, handed to the definitions dialog and back.
    Tini_struct scratchDefinition_;
    int currentSlot_ = 0;
    bool detailsShown_ = false;
    int detailsWidth_ = 0;
};

}  // namespace korvane
