/*
 * Edits the quantity list of a CurveSetup through one dialog. The designator combo selects an
 * entry whose fields fill the edits, and store, delete and reset change the list and refill the
 * combo. The last entry of QuantityList is never listed or picked, so a combo index maps straight
 * to a list index. Designators shown by a curve arrive as inUse and block storing or deleting
 * them. OK normalises the address text first, then closes only when the store succeeded.
 */
#include "korvane/curves/TIKBezeichnerNeuDlg.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "korvane/core/TFortschrittDialog.h"
#include "korvane/curves/CurveDialogs.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/ui/ListControls.h"

namespace korvane {

namespace {
constexpr int kHelpQuantities = 10263;
}  // namespace

std::string NormaliseAddressText(const std::string& text) {
    // Only the first 19 characters count. strtoull reads an optional 0x prefix and stops at the
    // first non-hex character, so "0x1a2l" gives 0x1A2 and then "0x1A2l", and "12" gives "0x012".
    const std::string cut = text.substr(0, 19);
    const unsigned long long value = std::strtoull(cut.c_str(), nullptr, 16);
    // Text with no hex digits, such as the placeholder "0x----", also gives 0 and so an empty
    // text.
    if (value == 0 || value > 0xFFFF)
        return {};
    char normal[16];
    std::snprintf(normal, sizeof normal, "0x%03X", static_cast<unsigned>(value));
    // The 'l' is kept only when it is the last of the cut characters.
    return std::string(normal) + (!cut.empty() && cut.back() == 'l' ? "l" : "");
}

TIKBezeichnerNeuDlg::TIKBezeichnerNeuDlg(ui::TForm* parent, TSprache& language,
                                         const TSystemSettings& settings, CurveSetup& setup,
                                         std::vector<std::string> inUse, Tini_struct* scratch,
                                         bool editExisting, std::function<void()> reset,
                                         bool* settingsReloaded, int templateId)
    : ui::TDialog(parent, LanguageDialog(language, templateId)),
      language_(language),
      settings_(settings),
      setup_(setup),
      inUse_(std::move(inUse)),
      scratch_(scratch),
      editExisting_(editExisting),
      reset_(std::move(reset)),
      settingsReloaded_(settingsReloaded) {
    Commands().Bind(kStore, [this] { StoreQuantity(); });
    Commands().Bind(kDelete, [this] { DeleteQuantity(); });
    Commands().Bind(kReset, [this] { ResetCurveSettings(); });
    Commands().Bind(
        9, [this] { ShowDialogHelp(language_, settings_.Profile.HelpPath, kHelpQuantities); });
    Commands().Bind(1, [this] {
        NormaliseAddress();
        if (StoreQuantity())
            CloseWindow(1);
    });
    if (auto* combo = ItemAs<ui::TComboBox>(kDesignator))
        combo->OnChange = [this] { ShowQuantity(); };
    if (ui::TControl* address = Item(kAddress))
        address->OnExit = [this] { NormaliseAddress(); };
}

TIKBezeichnerNeuDlg::~TIKBezeichnerNeuDlg() {
    CloseDialogHelp(language_, settings_.Profile.HelpPath);
}

void TIKBezeichnerNeuDlg::SetupWindow() {
    auto* combo = ItemAs<ui::TComboBox>(kDesignator);
    if (combo)
        combo->SetStyle(ui::TComboStyle::DropDown);
    // Without a scratch definition the designator starts empty.
    const std::string designator = scratch_ ? scratch_->Designator : std::string();
    if (!editExisting_) {
        // Defining a new designator offers no store, delete or reset.
        for (int id : {kStore, kDelete, kReset})
            if (ui::TControl* button = Item(id))
                button->Hide();
        ShowEmpty();
        if (combo)
            combo->SetText(designator);
        return;
    }
    FillDesignators();
    const int found = designator.empty() ? -1 : setup_.FindQuantity(designator);
    // An unknown designator leaves the combo unselected and the edits unfilled.
    if (combo && found >= 0 && found + 1 < static_cast<int>(setup_.QuantityList.size())) {
        combo->SetItemIndex(found);
        ShowQuantity();
    }
}

void TIKBezeichnerNeuDlg::FillDesignators() {
    ui::TStrings designators;
    for (std::size_t i = 0; i + 1 < setup_.QuantityList.size(); ++i)
        designators.push_back(setup_.QuantityList[i].Designator);
    if (auto* combo = ItemAs<ui::TComboBox>(kDesignator))
        combo->SetItems(designators);
}

void TIKBezeichnerNeuDlg::ShowEmpty() {
    if (auto* combo = ItemAs<ui::TComboBox>(kDesignator))
        combo->SetText("");
    SetItemText(kAddress, "0x----");
    SetItemText(kMin, "0");
    SetItemText(kMax, "1");
    SetItemText(kUnit, "-");
}

void TIKBezeichnerNeuDlg::ShowQuantity() {
    const auto* combo = ItemAs<ui::TComboBox>(kDesignator);
    const int index = combo ? combo->ItemIndex() : -1;
    if (index < 0 || index + 1 >= static_cast<int>(setup_.QuantityList.size()))
        return;
    const Tini_struct& q = setup_.QuantityList[static_cast<std::size_t>(index)];
    SetItemText(kAddress, q.Address);
    SetItemText(kMin, q.MinText);
    SetItemText(kMax, q.MaxText);
    SetItemText(kUnit, q.Unit);
}

void TIKBezeichnerNeuDlg::NormaliseAddress() {
    SetItemText(kAddress, NormaliseAddressText(ItemText(kAddress)));
}

int TIKBezeichnerNeuDlg::Error(int number, int text, int focus) {
    if (ui::TControl* control = Item(focus))
        control->SetFocus();
    return language_.NumberedMessageBox(13100, number, text, rt::MB_OK | rt::MB_ICONERROR);
}

bool TIKBezeichnerNeuDlg::StoreQuantity() {
    // Designators are kept in upper case and at most 19 characters long, so the comparisons below
    // use the uppercased name.
    std::string name = ItemText(kDesignator).substr(0, 19);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const std::string address = ItemText(kAddress).substr(0, 19);
    if (address.empty() || address == "0x----")
        return Error(1213, 13363, kAddress), false;
    if (name.empty())
        return Error(1214, 13364, kDesignator), false;
    for (int id : {kDesignator, kAddress, kMin, kMax, kUnit})
        if (!FitsCurveFields(ItemText(id)))
            return Error(1221, 13369, id), false;
    // Entries with an empty designator are skipped. An address may belong to one designator only,
    // and a designator to one address only: storing "N" at 0x100 fails when "M" already has 0x100.
    for (const Tini_struct& q : setup_.QuantityList) {
        if (q.Designator.empty())
            continue;
        if (q.Address == address && q.Designator != name)
            return Error(1215, 13365, kAddress), false;
        if (q.Designator == name && q.Address != address)
            return Error(1216, 13366, kDesignator), false;
    }
    // A designator that any curve shows is refused even when its fields are unchanged.
    if (std::find(inUse_.begin(), inUse_.end(), name) != inUse_.end())
        return Error(1217, 13367, kDesignator), false;
    const int found = setup_.FindQuantity(name);
    // Starting from the found entry keeps the fields this dialog does not show.
    Tini_struct definition =
        found >= 0 ? setup_.QuantityList[static_cast<std::size_t>(found)] : Tini_struct{};
    definition.Designator = name;
    definition.Address = address;
    auto orDefault = [this](int id, const char* fallback) {
        const std::string text = ItemText(id);
        return text.empty() ? std::string(fallback) : text;
    };
    definition.MinText = orDefault(kMin, "0");
    definition.MaxText = orDefault(kMax, "1");
    definition.Unit = orDefault(kUnit, "-");
    FitFields(definition);
    // The scratch definition receives the stored definition as well.
    if (scratch_)
        *scratch_ = definition;
    if (found >= 0)
        setup_.QuantityList[static_cast<std::size_t>(found)] = definition;
    else
        setup_.AddQuantity(definition);
    FillDesignators();
    if (auto* combo = ItemAs<ui::TComboBox>(kDesignator))
        combo->SetItemIndex(setup_.FindQuantity(name));
    return true;
}

void TIKBezeichnerNeuDlg::DeleteQuantity() {
    const auto* combo = ItemAs<ui::TComboBox>(kDesignator);
    const int index = combo ? combo->ItemIndex() : -1;
    // Without a valid selection nothing is erased, but the fields are still cleared.
    if (index >= 0 && index + 1 < static_cast<int>(setup_.QuantityList.size())) {
        const std::string& name = setup_.QuantityList[static_cast<std::size_t>(index)].Designator;
        if (std::find(inUse_.begin(), inUse_.end(), name) != inUse_.end()) {
            language_.NumberedMessageBox(13100, 1218, 13368, rt::MB_OK | rt::MB_ICONERROR);
            return;
        }
        // The confirmation defaults to No; any answer but Yes keeps both the entry and the shown
        // fields.
        if (language_.NumberedMessageBox(13952, 1219, 13362,
                                         rt::MB_YESNO | rt::MB_ICONQUESTION | rt::MB_DEFBUTTON2) !=
            rt::IDYES)
            return;
        // Erasing shifts later entries down, so the combo is rebuilt to match the list indices
        // again.
        setup_.QuantityList.erase(setup_.QuantityList.begin() + index);
        FillDesignators();
    }
    ShowEmpty();
}

void TIKBezeichnerNeuDlg::ResetCurveSettings() {
    if (language_.NumberedMessageBox(13952, 1220, 13370,
                                     rt::MB_YESNO | rt::MB_ICONQUESTION | rt::MB_DEFBUTTON2) !=
        rt::IDYES)
        return;
    if (reset_)
        reset_();
    // The list is left with one empty entry, which is the trailing entry the combo never lists.
    setup_.QuantityList.assign(1, Tini_struct{});
    if (settingsReloaded_)
        *settingsReloaded_ = true;
    // The curve settings dialog checks the flag once this dialog returns, and closes too.
    CloseWindow(2);
}

}  // namespace korvane
