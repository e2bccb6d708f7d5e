/*
 * Edits the curves of one diagram in six rows, whose controls are found by base id plus row. rows_
 * holds each row's fields and whether it counts as a curve. inUse_ holds the designators of all
 * curves of all diagrams and is renamed, grown and shrunk as rows are taken or released, which
 * keeps the six-curve total checkable. A combo change copies a definition's fields, and leaving
 * the combo settles the designator; an unknown typed designator opens TIKBezeichnerNeuDlg through
 * RunModal. OK validates the used rows and writes them back into the setup's diagram.
 */
#include "korvane/curves/TIKEinstDlg.h"

#include <algorithm>

#include "korvane/core/TFortschrittDialog.h"
#include "korvane/curves/CurveDialogs.h"
#include "korvane/curves/TIKBezeichnerNeuDlg.h"
#include "korvane/drive/SystemSettings.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"

namespace korvane {

namespace {
constexpr int kHelpCurves = 10214;
}  // namespace

TIKEinstDlg::TIKEinstDlg(ui::TForm* parent, TSprache& language, const TSystemSettings& settings,
                         std::string caption, CurveSetup& setup, int diagram,
                         std::vector<std::string> inUse, bool recordingSaved, int templateId)
    : ui::TDialog(parent, LanguageDialog(language, templateId)),
      language_(language),
      settings_(settings),
      setup_(setup),
      diagram_(diagram),
      inUse_(std::move(inUse)),
      recordingSaved_(recordingSaved) {
    SetCaption(std::move(caption));
    // OK closes only when ApplyCurveSettings accepted the rows.
    Commands().Bind(1, [this] {
        if (ApplyCurveSettings())
            CloseWindow(1);
    });
    Commands().Bind(kDefinitions, [this] { EditQuantityDefinition(true); });
    Commands().Bind(kDetails, [this] { ToggleDetails(); });
    Commands().Bind(9,
                    [this] { ShowDialogHelp(language_, settings_.Profile.HelpPath, kHelpCurves); });
    for (int row = 0; row < kMaxCurves; ++row) {
        if (auto* combo = ItemAs<ui::TComboBox>(kCombo + row)) {
            // Each row's handlers capture its index, so one method serves all six combos.
            combo->OnChange = [this, row] { TakeQuantity(row); };
            combo->OnExit = [this, row] { CheckSlotText(row); };
        }
    }
}

TIKEinstDlg::~TIKEinstDlg() {
    CloseDialogHelp(language_, settings_.Profile.HelpPath);
}

void TIKEinstDlg::SetupWindow() {
    const DiagramCurves& diagram = setup_.Diagrams.at(static_cast<std::size_t>(diagram_));
    // The address column of a 208x drive shows the variable names: it stays hidden there.
    if (settings_.Session.DriveFamily == 0)
        if (ui::TControl* details = Item(kDetails)) {
            details->Hide();
            details->SetEnabled(false);
        }
    if (const ui::TControl* address = Item(kAddress))
        detailsWidth_ = static_cast<int>(1.3 * address->Width());
    SetWidth(Width() - detailsWidth_);
    detailsShown_ = false;
    // A diagram may use its own curves and the places the six-curve total leaves.
    const int freeFrom = kMaxCurves - InUseCount() + diagram.CurveCount;
    for (int row = 0; row < kMaxCurves; ++row) {
        for (int id : {kUnit, kAddress})
            if (auto* edit = ItemAs<ui::TEdit>(id + row))
                edit->SetReadOnly(true);
        // A designator may be typed as well as chosen.
        if (auto* combo = ItemAs<ui::TComboBox>(kCombo + row))
            combo->SetStyle(ui::TComboStyle::DropDown);
        // With five curves in use, two of them in this diagram, freeFrom = 6 - 5 + 2 = 3, so only
        // rows 0 to 2 can be edited.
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
    }
    FillDesignators();
    // leftRows_ starts as the rows the diagram had, the state a cancelled definition goes back to.
    leftRows_ = rows_;
}

// Every row offers the designators of all definitions and shows its own again.
void TIKEinstDlg::FillDesignators() {
    ui::TStrings designators;
    for (const Tini_struct& quantity : setup_.QuantityList)
        designators.push_back(quantity.Designator);
    for (int row = 0; row < kMaxCurves; ++row) {
        if (auto* combo = ItemAs<ui::TComboBox>(kCombo + row))
            combo->SetItems(designators);
        ShowRow(row);
    }
}

// A disabled combo marks a row beyond the free places.
bool TIKEinstDlg::RowOpen(int row) const {
    const ui::TControl* combo = Item(kCombo + row);
    return combo && combo->Enabled();
}

void TIKEinstDlg::ToggleDetails() {
    // The width change is symmetric, so toggling twice restores the width.
    SetWidth(Width() + (detailsShown_ ? -detailsWidth_ : detailsWidth_));
    detailsShown_ = !detailsShown_;
}

void TIKEinstDlg::ShowRow(int row) {
    const Row& r = rows_[static_cast<std::size_t>(row)];
    if (auto* combo = ItemAs<ui::TComboBox>(kCombo + row)) {
        const auto& items = combo->Items();
        // A designator that is not a list item, such as an empty one, is put in as text.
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
    // Only the first matching entry is removed, since each used row owns one entry.
    const auto at = std::find(inUse_.begin(), inUse_.end(), r.fields.Designator);
    if (at != inUse_.end())
        inUse_.erase(at);
    r.used = false;
}

void TIKEinstDlg::TakeQuantity(int row) {
    currentSlot_ = row;
    const auto* combo = ItemAs<ui::TComboBox>(kCombo + row);
    const int index = combo ? combo->ItemIndex() : -1;
    Row& r = rows_[static_cast<std::size_t>(row)];
    const std::string designator = r.fields.Designator;
    // The combo index equals the list index because FillDesignators lists every entry in order; an
    // index outside the list clears the row's fields.
    if (index < 0 || index >= static_cast<int>(setup_.QuantityList.size())) {
        r.fields = {};
    } else {
        r.fields = setup_.QuantityList[static_cast<std::size_t>(index)];
        scratchDefinition_ = r.fields;
    }
    // The designator is taken when the row is left.
    r.fields.Designator = designator;
    SetItemText(kMax + row, r.fields.MaxText);
    SetItemText(kMin + row, r.fields.MinText);
    SetItemText(kUnit + row, r.fields.Unit);
    SetItemText(kAddress + row, r.fields.Address);
}

void TIKEinstDlg::CheckSlotText(int row) {
    currentSlot_ = row;
    const auto* combo = ItemAs<ui::TComboBox>(kCombo + row);
    // A missing combo gives empty text, so below, a non-empty text implies the combo exists.
    const std::string text = combo ? FitField(combo->Text(), 20) : std::string();
    Row& r = rows_[static_cast<std::size_t>(row)];
    if (text.empty()) {
        Release(row);
        EmptyRow(row);
    } else if (combo->ItemIndex() < 0 && setup_.FindQuantity(text) < 0) {
        // A designator no definition has: it is defined now, with its address in view.
        scratchDefinition_ = {};
        scratchDefinition_.Designator = text;
        if (!detailsShown_)
            ToggleDetails();
        EditQuantityDefinition(false);
        // leftRows_ is not updated here, so a cancelled definition restores the row as it was
        // before this designator was typed.
        return;
    } else if (text != r.fields.Designator &&
               std::find(inUse_.begin(), inUse_.end(), text) != inUse_.end()) {
        // Another curve shows this designator, so the row is emptied and its own entry released.
        language_.NumberedMessageBox(13100, 1209, 13358, rt::MB_OK | rt::MB_ICONERROR);
        Release(row);
        EmptyRow(row);
    } else {
        // A used row renames its entry in inUse_, and an unused one adds a new entry, so the count
        // grows only when a row newly becomes used.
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
    leftRows_[static_cast<std::size_t>(row)] = r;
}

void TIKEinstDlg::EditQuantityDefinition(bool existing) {
    const int row = currentSlot_;
    const auto* combo = ItemAs<ui::TComboBox>(kCombo + row);
    // The combo text becomes the designator the definitions dialog starts from.
    scratchDefinition_.Designator = combo ? FitField(combo->Text(), 20) : std::string();
    // A typed designator goes back to the row as it was left; the edited definitions keep the
    // row as it is.
    const Row saved =
        existing ? rows_[static_cast<std::size_t>(row)] : leftRows_[static_cast<std::size_t>(row)];
    int result = 0;
    {
        // The dialog lives only in this block, so its destructor, which closes its help, runs
        // before the rows are touched.
        TIKBezeichnerNeuDlg dialog(this, language_, settings_, setup_, inUse_, &scratchDefinition_,
                                   existing, ResetSettings, &SettingsReloaded);
        result = RunModal(dialog);
    }
    // After a reset the list holds one empty entry; this dialog closes with 2 and leaves its rows
    // as they are.
    if (SettingsReloaded) {
        CloseWindow(2);
        return;
    }
    // Restoring first means a cancelled dialog leaves the row as saved, and TakeDefinition starts
    // from that state.
    rows_[static_cast<std::size_t>(row)] = saved;
    // Definitions may have been stored or deleted.
    FillDesignators();
    // Only OK (1) takes the definition; scratchDefinition_ then holds the one the dialog stored
    // last.
    if (result == 1)
        TakeDefinition(row);
    leftRows_[static_cast<std::size_t>(row)] = rows_[static_cast<std::size_t>(row)];
    scratchDefinition_.Designator.clear();
}

void TIKEinstDlg::TakeDefinition(int row) {
    Row& r = rows_[static_cast<std::size_t>(row)];
    // A row without a free place takes no curve: the six-curve total holds.
    if (!r.used && !RowOpen(row))
        return;
    if (r.used) {
        const auto at = std::find(inUse_.begin(), inUse_.end(), r.fields.Designator);
        if (at != inUse_.end())
            *at = scratchDefinition_.Designator;
    } else {
        inUse_.push_back(scratchDefinition_.Designator);
        r.used = true;
    }
    // The row takes the whole definition, hidden fields included.
    r.fields = scratchDefinition_;
    ShowRow(row);
}

bool TIKEinstDlg::ApplyCurveSettings() {
    for (int row = 0; row < kMaxCurves; ++row) {
        if (!rows_[static_cast<std::size_t>(row)].used)
            continue;
        // Only used rows are checked; their min and max texts are what ApplyCurveSettings writes
        // back.
        for (int id : {kMin + row, kMax + row}) {
            if (FitsCurveFields(ItemText(id)))
                continue;
            if (ui::TControl* edit = Item(id))
                edit->SetFocus();
            language_.NumberedMessageBox(13100, 1221, 13369, rt::MB_OK | rt::MB_ICONERROR);
            return false;
        }
    }
    // Without a saved recording the user must confirm, and any answer but Yes keeps the dialog
    // open.
    if (!recordingSaved_ &&
        language_.NumberedMessageBox(13952, 1210, 13359, rt::MB_YESNO | rt::MB_ICONQUESTION) !=
            rt::IDYES)
        return false;
    DiagramCurves rebuilt;
    for (int row = 0; row < kMaxCurves; ++row) {
        const Row& r = rows_[static_cast<std::size_t>(row)];
        if (!r.used)
            continue;
        // Used rows are packed without gaps: if rows 0 and 3 are used, they fill slots 0 and 1 and
        // CurveCount becomes 2.
        CurveSlot& slot = rebuilt.Slots[static_cast<std::size_t>(rebuilt.CurveCount++)];
        // Only the Tini_struct part of the slot takes the row's fields; min and max then come from
        // the edits.
        static_cast<Tini_struct&>(slot) = r.fields;
        slot.MaxText = ItemText(kMax + row);
        slot.MinText = ItemText(kMin + row);
        FitFields(slot);
    }
    // The diagram is replaced whole by the rebuilt curves.
    setup_.Diagrams.at(static_cast<std::size_t>(diagram_)) = rebuilt;
    return true;
}

}  // namespace korvane
