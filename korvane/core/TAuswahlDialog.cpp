/*
 * Implements the selection dialog. The constructor binds OK and the combo's change event.
 * SetupWindow fills the combo and preselects an item from *result_. TakeChoice writes the current
 * choice to *result_ on every change and again on OK. Because changes are written at once,
 * *result_ may already hold a new choice when the dialog ends some other way.
 */
#include "korvane/core/TAuswahlDialog.h"

#include <cstdlib>
#include <vector>

#include "korvane/core/TFortschrittDialog.h"
#include "korvane/drive/TextFormat.h"
#include "platform/ui/ListControls.h"

namespace korvane {

TAuswahlDialog::TAuswahlDialog(TSprache& language, const TXResId& caption, int* result,
                               std::string list, int from, int to, ui::TForm* parent,
                               int templateId)
    : ui::TDialog(parent, LanguageDialog(language, templateId)),
      result_(result),
      list_(std::move(list)),
      from_(from),
      to_(to) {
    SetCaption(caption.Text(language));
    Commands().Bind(1, [this] { CmOk(); });
    if (auto* combo = ItemAs<ui::TComboBox>(kCombo))
        combo->OnChange = [this] { TakeChoice(); };
}

void TAuswahlDialog::SetupWindow() {
    auto* combo = ItemAs<ui::TComboBox>(kCombo);
    if (!combo)
        return;
    std::vector<std::string> items;
    if (from_ == to_) {
        // With from == to the list text is split into its items. Otherwise, for example from 1 to
        // 3, list_ is formatted three times, with 1, 2 and 3.
        items = SeparatedItems(list_);
    } else {
        for (int n = from_; n <= to_; ++n)
            items.push_back(FormatText(list_, {n}));
    }
    combo->SetItems(items);
    int preselect = -1;
    // Number mode compares each item with the decimal text of *result_. Then 0 or a negative value
    // preselects nothing.
    if (result_ && NumbersOnly() && *result_ > 0) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i] == std::to_string(*result_)) {
                preselect = static_cast<int>(i);
                break;
            }
        }
    } else if (result_ && *result_ >= 0 && *result_ < static_cast<int>(items.size())) {
        preselect = *result_;
    }
    combo->SetItemIndex(preselect);
}

void TAuswahlDialog::TakeChoice() {
    const auto* combo = ItemAs<ui::TComboBox>(kCombo);
    if (!combo || !result_ || combo->ItemIndex() < 0)
        return;
    const int index = combo->ItemIndex();
    *result_ = NumbersOnly() ? std::atoi(combo->Item(index).c_str()) : index;
}

void TAuswahlDialog::CmOk() {
    TakeChoice();
    CloseWindow(1);
}

}  // namespace korvane
