#include "korvane/curves/TIKEinstDlg.h"

#include <algorithm>

#include "korvane/core/TFortschrittDialog.h"
#include "korvane/curves/TIKBezeichnerNeuDlg.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"

namespace korvane {

TIKEinstDlg::TIKEinstDlg(ui::TForm* parent, TSprache& language, std::string caption,
                         CurveSetup& setup, int diagram, std::vector<std::string> inUse,
                         bool recordingSaved, int templateId)
    : ui::TDialog(parent, LanguageDialog(language, templateId)),
      language_(language),
      setup_(setup),
      diagram_(diagram),
      inUse_(std::move(inUse)),
      recordingSaved_(recordingSaved) {
    SetCaption(std::move(caption));
    Commands().Bind(1, [this] {
        if (ApplyCurveSettings())
            CloseWindow(1);
    });
    Commands().Bind(kDefinitions, [this] { EditQuantityDefinitions(); });
    for (int row = 0; row < kMaxCurves; ++row) {
        if (auto* combo = ItemAs<ui::TComboBox>(kCombo + row)) {
            combo->OnChange = [this, row] { TakeQuantity(row); };
            combo->OnExit = [this, row] { CheckSlotText(row); };
        }
    }
}

void TIKEinstDlg::SetupWindow() {
    const DiagramCurves& diagram = setup_.Diagrams.at(static_cast<std::size_t>(diagram_));
    ui::TStrings designators;
    for (const Tini_struct& quantity : setup_.QuantityList)
        designators.push_back(quantity.Designator);
    // A diagram may use its own curves and the places the six-curve total leaves.
    const int freeFrom = kMaxCurves - InUseCount() + diagram.CurveCount;
    for (int row = 0; row < kMaxCurves; ++row) {
        for (int id : {kUnit, kAddress})
            if (auto* edit = ItemAs<ui::TEdit>(id + row))
                edit->SetReadOnly(true);
        if (auto* combo = ItemAs<ui::TComboBox>(kCombo + row)) {
            // A designator may be typed as well as chosen.
            combo->SetStyle(ui::TComboStyle::DropDown);
            combo->SetItems(designators);
        }
        for (int id : {kCombo, kMax, kMin})
            if (ui::TControl* control = Item(id + row))
                control->SetEnabled(row < freeFrom);
        Row& r = rows_[static_cast<std::size_t>(row)];
        if (row < diagram.CurveCount) {
            r.used = true;
            r.fields = diagram.Slots[static_cast<std::size_t>(row)];
        } else {
            r = {};
        }
        ShowRow(row);
    }
}

void TIKEinstDlg::ShowRow(int row) {
    const Row& r = rows_[static_cast<std::size_t>(row)];
    if (auto* combo = ItemAs<ui::TComboBox>(kCombo + row)) {
        const auto& items = combo->Items();
        const auto at = std::find(items.begin(), items.end(), r.fields.Designator);
        if (at != items.end())
            combo->SetItemIndex(static_cast<int>(at - items.begin()));
        else
            combo->SetText(r.fields.Designator);
    }
    SetItemText(kMax + row, r.fields.MaxText);
    SetItemText(kMin + row, r.fields.MinText);
    SetItemText(kUnit + row, r.fields.Unit);
    SetItemText(kAddress + row, r.fields.Address);
}

void TIKEinstDlg::EmptyRow(int row) {
    rows_[static_cast<std::size_t>(row)] = {};
    ShowRow(row);
}

void TIKEinstDlg::Release(int row) {
    Row& r = rows_[static_cast<std::size_t>(row)];
    if (!r.used)
        return;
    const auto at = std::find(inUse_.begin(), inUse_.end(), r.fields.Designator);
    if (at != inUse_.end())
        inUse_.erase(at);
    r.used = false;
}

void TIKEinstDlg::TakeQuantity(int row) {
    const auto* combo = ItemAs<ui::TComboBox>(kCombo + row);
    const int index = combo ? combo->ItemIndex() : -1;
    Row& r = rows_[static_cast<std::size_t>(row)];
    const std::string designator = r.fields.Designator;
    if (index < 0 || index >= static_cast<int>(setup_.QuantityList.size()))
        r.fields = {};
    else
        r.fields = setup_.QuantityList[static_cast<std::size_t>(index)];
    // The designator is taken when the row is left.
    r.fields.Designator = designator;
    SetItemText(kMax + row, r.fields.MaxText);
    SetItemText(kMin + row, r.fields.MinText);
    SetItemText(kUnit + row, r.fields.Unit);
    SetItemText(kAddress + row, r.fields.Address);
}

void TIKEinstDlg::CheckSlotText(int row) {
    const auto* combo = ItemAs<ui::TComboBox>(kCombo + row);
    const std::string text = combo ? FitField(combo->Text(), 20) : std::string();
    Row& r = rows_[static_cast<std::size_t>(row)];
    if (text.empty()) {
        Release(row);
        EmptyRow(row);
        return;
    }
    if (text != r.fields.Designator &&
        std::find(inUse_.begin(), inUse_.end(), text) != inUse_.end()) {
        language_.NumberedMessageBox(13100, 1209, 13358, rt::MB_OK | rt::MB_ICONERROR);
        Release(row);
        EmptyRow(row);
        return;
    }
    if (r.used) {
        const auto at = std::find(inUse_.begin(), inUse_.end(), r.fields.Designator);
        if (at != inUse_.end())
            *at = text;
    } else {
        inUse_.push_back(text);
        r.used = true;
    }
    r.fields.Designator = text;
}

void TIKEinstDlg::EditQuantityDefinitions() {
    {
        TIKBezeichnerNeuDlg dialog(this, language_, setup_, inUse_, ResetSettings,
                                   &SettingsReloaded);
        RunModal(dialog);
    }
    if (SettingsReloaded) {
        CloseWindow(2);
        return;
    }
    ui::TStrings designators;
    for (const Tini_struct& quantity : setup_.QuantityList)
        designators.push_back(quantity.Designator);
    for (int row = 0; row < kMaxCurves; ++row) {
        if (auto* combo = ItemAs<ui::TComboBox>(kCombo + row))
            combo->SetItems(designators);
        ShowRow(row);
    }
}

bool TIKEinstDlg::ApplyCurveSettings() {
    if (!recordingSaved_ &&
        language_.NumberedMessageBox(13952, 1210, 13359, rt::MB_YESNO | rt::MB_ICONQUESTION) !=
            rt::IDYES)
        return false;
    DiagramCurves rebuilt;
    for (int row = 0; row < kMaxCurves; ++row) {
        const Row& r = rows_[static_cast<std::size_t>(row)];
        if (!r.used)
            continue;
        CurveSlot& slot = rebuilt.Slots[static_cast<std::size_t>(rebuilt.CurveCount++)];
        static_cast<Tini_struct&>(slot) = r.fields;
        slot.MaxText = ItemText(kMax + row);
        slot.MinText = ItemText(kMin + row);
        FitFields(slot);
    }
    setup_.Diagrams.at(static_cast<std::size_t>(diagram_)) = rebuilt;
    return true;
}

}  // namespace korvane
