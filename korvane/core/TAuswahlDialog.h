#pragma once
// A modal dialog in which the user picks one item of a drop-down list; the choice goes to the
// caller's int. The items are the ';'-separated parts of a list text (from == to), or a number
// format filled with every number from `from` to `to` (from < to).
//
// With from == to == -1 the items are numbers: the item equal to *result is preselected and the
// result is the number the chosen item begins with. Otherwise the item at index *result is
// preselected and the result is the chosen index. When no item fits *result none is
// preselected, and OK without a choice leaves *result as it was.
#include <string>

#include "korvane/drive/TSprache.h"
#include "platform/ui/Dialog.h"

namespace korvane {

inline constexpr int kSelectionDialog = 10170;

class TAuswahlDialog : public ui::TDialog {
  public:
    static constexpr int kCombo = 10171;

    TAuswahlDialog(TSprache& language, const TXResId& caption, int* result, std::string list,
                   int from, int to, ui::TForm* parent, int templateId = kSelectionDialog);

  protected:
    void SetupWindow() override;

  private:
    bool NumbersOnly() const { return from_ == -1 && to_ == -1; }
    void TakeChoice();
    void CmOk();

    int* result_;
    std::string list_;
    int from_;
    int to_;
};

}  // namespace korvane
