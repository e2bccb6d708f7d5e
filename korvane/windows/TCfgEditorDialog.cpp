/*
 * Edits the entries of a configuration file. The section radio buttons choose a section, the key
 * combo box chooses an entry, and the edits show and take its text, unit, limits, factor, format
 * and flags. When DriveFamily is 1 (series207x_) there are five sections with keys from
 * SectionKeys207x; otherwise there are three, their keys are read from the data file, and the
 * format, scaling and limit controls are hidden. The entry being shown is current_: edits set
 * modified_, StoreIfModified moves it into changes_ before another entry is loaded, and
 * SaveCfgFile writes every stored change. showing_ is set while code changes controls so that
 * their own handlers do nothing.
 */
#include "korvane/windows/TCfgEditorDialog.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "korvane/core/TFortschrittDialog.h"
#include "korvane/drive/EntryScaling.h"
#include "korvane/drive/LeadingNumbers.h"
#include "korvane/drive/ParaEditorValues.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TSprache.h"
#include "korvane/windows/TCfgPrintout.h"
#include "platform/os/ProfileFile.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/text/Paths.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"

namespace korvane {

namespace {

constexpr int kWarningCaption = 13000;
constexpr int kInformationCaption = 13953;
constexpr int kErrorCaption = 13100;
constexpr int kTabUnitText = 13519;
constexpr int kLowBinaryText = 13517;
constexpr int kHighBinaryText = 13518;
constexpr int kFirstSectionCaption = 13514;
constexpr int kPrintTitle = 13520;
constexpr int kDigitsDecideText = 13872;
constexpr unsigned long kHelpContext = 10350;

// Each byte goes through unsigned char first, because std::toupper with a negative char value is
// undefined.
std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The place of a typed key in a section's list, without regard to case: the 207x keys are upper
// case, the 208x keys of Korvane.dat lower case. -1 when the list does not hold it.
int KeyIndex(const std::vector<std::string>& keys, const std::string& typed) {
    const std::string wanted = Upper(typed);
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (Upper(keys[i]) == wanted)
            return static_cast<int>(i);
    return -1;
}

}  // namespace

TCfgEditorDialog::TCfgEditorDialog(ui::TForm* parent, TSprache& language,
                                   const TSystemSettings& settings, std::string cfgPath,
                                   int templateId)
    : ui::TDialog(parent, LanguageDialog(language, templateId)),
      language_(language),
      settings_(settings),
      path_(std::move(cfgPath)),
      series207x_(settings.Session.DriveFamily == 1) {
    Commands().Bind(1, [this] { CommitEdits(); });
    Commands().Bind(2, [this] { CloseWindow(2); });
    Commands().Bind(kSave, [this] { SaveCfgFile(); });
    Commands().Bind(kPrint, [this] { PrintCfg(); });
    Commands().Bind(kHelp, [this] {
        // Any help window is closed before help opens at this dialog's context.
        language_.Services().ShowHelp(settings_.Profile.HelpPath, rt::HelpCommand::Quit, 0);
        language_.Services().ShowHelp(settings_.Profile.HelpPath, rt::HelpCommand::Context,
                                      kHelpContext);
    });
    // A section button's id maps to its section number: kFirstSection + 2 gives section 3.
    for (int id = kFirstSection; id <= kLastSection; ++id)
        if (auto* button = ItemAs<ui::TRadioButton>(id))
            button->OnClick = [this, id] {
                if (!showing_)
                    FillEntryList(id - kFirstSection + 1);
            };
    const std::pair<int, std::uint32_t> flagBoxes[] = {{kShown, kCfgShown},
                                                       {kFlag20000, kCfgFlag20000}};
    for (const auto& [id, flag] : flagBoxes)
        if (auto* box = ItemAs<ui::TCheckBox>(id))
            box->OnClick = [this, id = id, flag = flag] {
                if (!showing_)
                    SetFlag(flag, IsChecked(id));
            };
    if (auto* button = ItemAs<ui::TRadioButton>(kInverse))
        button->OnClick = [this] {
            if (!showing_)
                ChooseScaling(true);
        };
    if (auto* button = ItemAs<ui::TRadioButton>(kNormal))
        button->OnClick = [this] {
            if (!showing_)
                ChooseScaling(false);
        };
    const std::pair<int, char> formats[] = {{kFormatG, 'g'}, {kFormatF, 'f'}, {kFormatB, 'b'}};
    for (const auto& [id, type] : formats)
        if (auto* button = ItemAs<ui::TRadioButton>(id))
            button->OnClick = [this, type = type] {
                if (!showing_)
                    ChooseFormat(type);
            };
    if (auto* box = ItemAs<ui::TComboBox>(kKey)) {
        // The drop-down style lets a key be typed. A typed key is looked up when the box loses the
        // focus, and a list choice is looked up at once.
        box->SetStyle(ui::TComboStyle::DropDown);
        box->OnChange = [this, box] {
            if (!showing_ && box->ItemIndex() >= 0)
                DisplayEntry();
        };
        box->OnExit = [this] { SelectKeySection(); };
    }
    const std::pair<int, std::function<void()>> edits[] = {
        {kText, [this] { TakeText(); }},      {kUnit, [this] { TakeUnit(); }},
        {kLow, [this] { TakeLimit(false); }}, {kHigh, [this] { TakeLimit(true); }},
        {kFactor, [this] { TakeFactor(); }},
    };
    // Each edit takes its value when it loses the focus, and only when its text differs from what
    // was last shown.
    for (const auto& [id, take] : edits)
        if (ui::TControl* edit = Item(id))
            edit->OnExit = take;
}

TCfgEditorDialog::~TCfgEditorDialog() {
    language_.Services().ShowHelp(settings_.Profile.HelpPath, rt::HelpCommand::Quit, 0);
}

int TCfgEditorDialog::SectionCount() const {
    return series207x_ ? 5 : 3;
}

void TCfgEditorDialog::SetupWindow() {
    SetItemText(kPath, path_);
    // Other series name three sections with language texts and hide and disable the fourth and
    // fifth buttons.
    if (!series207x_) {
        for (int i = 0; i < 3; ++i)
            SetItemText(kFirstSection + i, language_.Text(kFirstSectionCaption + i));
        for (int id : {kFirstSection + 3, kFirstSection + 4})
            if (ui::TControl* button = Item(id)) {
                button->SetVisible(false);
                button->SetEnabled(false);
            }
    }
    // The 207x series opens on section 1, the other series on section 3.
    FillEntryList(series207x_ ? 1 : 3);
}

void TCfgEditorDialog::EnableEdit(int id, bool writable) {
    if (auto* edit = ItemAs<ui::TEdit>(id))
        edit->SetReadOnly(!writable);
}

void TCfgEditorDialog::FillEntryList(int section) {
    // Out-of-range sections are clamped: FillEntryList(5) outside the 207x series shows section 3.
    section_ = std::clamp(section, 1, SectionCount());
    // showing_ keeps the section buttons' OnClick handlers from filling the list again while they
    // are set here.
    showing_ = true;
    for (int id = kFirstSection; id <= kLastSection; ++id)
        SetChecked(id, id == kFirstSection + section_ - 1);
    showing_ = false;
    if (!series207x_) {
        // Outside the 207x series, the format, scaling, limit and factor controls are hidden
        // together with three more controls, and the unit is read-only.
        for (int id : {kFormatGroup, kFormatG, kFormatF, kFormatB, kFlag20000, kInverse, kNormal,
                       kUnitLow, kUnitHigh, kLow, kHigh, kFactor, 10380, 10381, 10382})
            if (ui::TControl* control = Item(id)) {
                control->SetVisible(false);
                control->SetEnabled(false);
            }
        EnableEdit(kUnit, false);
    }
    auto* box = ItemAs<ui::TComboBox>(kKey);
    // The key shown before is chosen again in the new list when it is there in any case; otherwise
    // KeyIndex gives -1 and the first key is chosen.
    const std::string remembered = box ? box->Text() : std::string();
    keys_ = series207x_
                ? SectionKeys207x(section_)
                : os::ReadProfileKeys(settings_.Profile.DataFilePath, DataSection208x(section_));
    if (box) {
        showing_ = true;
        box->SetItems(keys_);
        box->SetItemIndex(keys_.empty() ? -1 : std::max(0, KeyIndex(keys_, remembered)));
        showing_ = false;
    }
    DisplayEntry();
}

void TCfgEditorDialog::StoreIfModified() {
    if (modified_)
        changes_.Store(current_);
    modified_ = false;
}

void TCfgEditorDialog::DisplayEntry() {
    auto* box = ItemAs<ui::TComboBox>(kKey);
    if (!box)
        return;
    if (keys_.empty()) {
        // A section without keys (a template section missing from Korvane.dat) shows nothing.
        StoreIfModified();
        current_ = changestruct{};
        return;
    }
    const std::string key = box->Text();
    // Text that is not exactly a listed key is put back to the shown entry's key, and
    // SelectKeySection looks that key up again.
    if (std::find(keys_.begin(), keys_.end(), key) == keys_.end()) {
        box->SetText(current_.key);
        SelectKeySection();
        return;
    }
    // The previous entry is stored before current_ is replaced, so its edits are not lost.
    StoreIfModified();
    // An entry changed earlier in this session shows its changed record, not the file's.
    if (const changestruct* kept = changes_.Find(key))
        current_ = *kept;
    else if (series207x_)
        current_ = ReadEntry207x(path_, section_, key);
    else
        current_ = ReadEntry208x(path_, settings_.Profile.DataFilePath, section_, key);
    ShowRecord();
}

void TCfgEditorDialog::ShowEntry(int section, int index) {
    if (section != section_)
        FillEntryList(section);
    auto* box = ItemAs<ui::TComboBox>(kKey);
    if (!box || index < 0 || index >= static_cast<int>(keys_.size()))
        return;
    showing_ = true;
    box->SetItemIndex(index);
    showing_ = false;
    DisplayEntry();
}

void TCfgEditorDialog::ShowEdit(int id, const std::string& text) {
    SetItemText(id, text);
    // Remembers the text as the control holds it, so EditChanged reports only changes the user
    // made.
    shown_[id] = ItemText(id);
}

bool TCfgEditorDialog::EditChanged(int id) const {
    const auto at = shown_.find(id);
    // An edit that was never shown counts as changed; a missing control never does.
    return Item(id) && (at == shown_.end() || at->second != ItemText(id));
}

void TCfgEditorDialog::ShowRecord() {
    showing_ = true;
    ShowEdit(kText, current_.text);
    // Outside the 207x series, section 1 holds switches.
    const bool switches = !series207x_ && section_ == 1;
    // A switch has no unit and shows no key beside it: nothing of the entry shown before stays.
    ShowEdit(kUnit, switches                 ? std::string()
                    : current_.unit == "tab" ? language_.Text(kTabUnitText)
                                             : current_.unit);
    if (series207x_) {
        SetItemText(kUnitLow, current_.unit);
        SetItemText(kUnitHigh, current_.unit);
        char address[8];
        // The address is shown as four lower-case hex digits: 2834 gives "0b12".
        std::snprintf(address, sizeof address, "%04hx", current_.address);
        SetItemText(kAddress, address);
        SetChecked(kFlag20000, (current_.flags & kCfgFlag20000) != 0);
        SetChecked(current_.type == 'b'   ? kFormatB
                   : current_.type == 'f' ? kFormatF
                                          : kFormatG,
                   true);
    } else {
        // Outside the 207x series, the address field shows the key, and shows nothing for
        // switches.
        SetItemText(kAddress, switches ? std::string() : current_.key);
    }
    SetChecked(kShown, (current_.flags & kCfgShown) != 0);
    showing_ = false;
    if (series207x_)
        ShowFormat();
}

void TCfgEditorDialog::ShowFormat() {
    showing_ = true;
    const bool binary = current_.type == 'b';
    for (int id : {kInverse, kNormal})
        if (ui::TControl* button = Item(id))
            button->SetEnabled(!binary);
    EnableEdit(kFactor, !binary);
    EnableEdit(kLow, !binary);
    EnableEdit(kHigh, !binary);
    EnableEdit(kUnit, !binary);
    // A binary entry has no factor, scaling or unit, and its limits show fixed texts.
    if (binary) {
        ShowEdit(kFactor, "");
        ShowEdit(kLow, language_.Text(kLowBinaryText));
        ShowEdit(kHigh, language_.Text(kHighBinaryText));
        ShowEdit(kUnit, "");
        SetItemText(kUnitLow, "");
        SetItemText(kUnitHigh, "");
    } else {
        ShowEdit(kFactor, FixedPlacesText(current_.factor, 6));
        // showing_ is still set here, so checking a scaling button does not run ChooseScaling.
        SetChecked((current_.flags & kCfgInverse) ? kInverse : kNormal, true);
        showing_ = false;
        ShowLimits();
    }
    showing_ = false;
}

EntryScaling TCfgEditorDialog::Scaling() const {
    return EntryScaling(current_.type, current_.factor, txt::ShortestDecimalOf(current_.factor),
                        (current_.flags & kCfgInverse) != 0);
}

void TCfgEditorDialog::ShowLimits() {
    const EntryScaling scaling = Scaling();
    ShowEdit(kLow, scaling.Text(current_.min));
    ShowEdit(kHigh, scaling.Text(current_.max));
}

void TCfgEditorDialog::SetFlag(std::uint32_t flag, bool on) {
    // Setting a flag to the value it already has leaves modified_ unchanged.
    const std::uint32_t flags = on ? current_.flags | flag : current_.flags & ~flag;
    if (flags == current_.flags)
        return;
    current_.flags = flags;
    modified_ = true;
}

void TCfgEditorDialog::ChooseFormat(char type) {
    // Choosing the current format again only redisplays the entry.
    if (type != current_.type) {
        current_.type = type;
        modified_ = true;
    }
    showing_ = true;
    SetChecked(type == 'b' ? kFormatB : type == 'f' ? kFormatF : kFormatG, true);
    showing_ = false;
    ShowFormat();
}

void TCfgEditorDialog::ChooseScaling(bool inverse) {
    SetFlag(kCfgInverse, inverse);
    // Only the flag changes; min and max stay as stored, but their shown text depends on the
    // scaling and is shown again.
    ShowLimits();
}

void TCfgEditorDialog::TakeText() {
    if (!EditChanged(kText))
        return;
    std::string text = ItemText(kText);
    // A ';' becomes ',' and the text is cut to 40 characters: "a;b" is taken as "a,b".
    std::replace(text.begin(), text.end(), ';', ',');
    if (text.size() > 40)
        text.resize(40);
    ShowEdit(kText, text);
    current_.text = text;
    if (!series207x_)
        current_.min = 1;
    modified_ = true;
}

void TCfgEditorDialog::TakeUnit() {
    if (!EditChanged(kUnit))
        return;
    // A ';' would end the unit field early in the saved file, as in the text.
    std::string unit = ItemText(kUnit);
    std::replace(unit.begin(), unit.end(), ';', ',');
    if (unit.size() > 8)
        unit.resize(8);
    ShowEdit(kUnit, unit);
    current_.unit = unit;
    SetItemText(kUnitLow, unit);
    SetItemText(kUnitHigh, unit);
    modified_ = true;
}

void TCfgEditorDialog::TakeLimit(bool upper) {
    const int id = upper ? kHigh : kLow;
    // Limits are taken only for non-binary 207x entries, and only after the user changed the edit.
    if (!series207x_ || current_.type == 'b' || !EditChanged(id))
        return;
    const bool inverse = (current_.flags & kCfgInverse) != 0;
    const txt::Refusable<int> limit =
        TypedLimit207x(Scaling(), current_.type, inverse, ItemText(id));
    // A limit that is taken is stored in min or max as TypedLimit207x gives it. Any refusal other
    // than FurtherDigitsDecide is undone without a message.
    if (limit) {
        (upper ? current_.max : current_.min) = *limit;
        modified_ = true;
    } else if (limit.Why().kind == txt::RefusalKind::FurtherDigitsDecide) {
        // The limit cannot be told from the digits that can be taken: the user is told why.
        language_.NumberedMessageBox(kWarningCaption, 604, kDigitsDecideText,
                                     rt::MB_OK | rt::MB_ICONEXCLAMATION);
    }
    ShowLimits();  // a refused limit is undone
}

void TCfgEditorDialog::TakeFactor() {
    if (!series207x_ || current_.type == 'b' || !EditChanged(kFactor))
        return;
    float factor = 0;
    // Only a factor that is read, not zero and finite is taken: "0" or "abc" leaves the old
    // factor, which is shown again.
    if (LeadingFloat(ItemText(kFactor), factor) == Reading::Taken && factor != 0 &&
        std::isfinite(factor)) {
        current_.factor = factor;
        modified_ = true;
        // A factor with a fraction switches the entry to format 'f': 0.5 under 'g' becomes 'f',
        // while 2.0 keeps its format.
        if (factor != std::trunc(factor) && current_.type != 'f')
            ChooseFormat('f');
    }
    ShowLimits();
    ShowEdit(kFactor, FixedPlacesText(current_.factor, 6));
}

void TCfgEditorDialog::SelectKeySection() {
    auto* box = ItemAs<ui::TComboBox>(kKey);
    if (!box)
        return;
    const std::string typed = box->Text();
    // A typed key that matches a listed key in any case selects that entry.
    if (const int at = KeyIndex(keys_, typed); at >= 0) {
        showing_ = true;
        box->SetItemIndex(at);
        showing_ = false;
        DisplayEntry();
        return;
    }
    int section = section_;
    if (series207x_) {
        // For the 207x series the first two characters choose the section, in any case: "0b…"
        // gives 2, "0c…" 3, "0d…" 4, "0e…" 5, and anything else 1. Other series stay in the
        // current section.
        const std::string prefix = Upper(typed.substr(0, 2));
        section = prefix == "0B"   ? 2
                  : prefix == "0C" ? 3
                  : prefix == "0D" ? 4
                  : prefix == "0E" ? 5
                                   : 1;
    }
    showing_ = true;
    // FillEntryList then chooses the typed key if the section lists it, and otherwise the first
    // key.
    box->SetText(series207x_ ? Upper(typed) : typed);
    showing_ = false;
    FillEntryList(section);
}

void TCfgEditorDialog::CommitEdits() {
    SelectKeySection();
    TakeText();
    // Unit, limits and factor are taken only for the 207x series; for the others these controls
    // are hidden or read-only.
    if (series207x_) {
        TakeUnit();
        TakeLimit(true);
        TakeLimit(false);
        TakeFactor();
    }
}

void TCfgEditorDialog::SaveCfgFile() {
    CommitEdits();
    // The dialog closes with 1 before the write. The entry just committed is stored after that, so
    // it is written with the other changes.
    CloseWindow(1);
    StoreIfModified();
    // If the write fails, message 603 names the file by its base name.
    if (!WriteCfgChanges(path_, changes_.Records(), series207x_))
        language_.NumberedMessageBox(kErrorCaption, 603,
                                     language_.Format(13013, {txt::BaseName(path_)}),
                                     rt::MB_OK | rt::MB_ICONSTOP);
}

void TCfgEditorDialog::PrintCfg() {
    // Without both the printer set-up and the printer opener, nothing is printed.
    if (!printerSetup || !openPrinter)
        return;
    StoreIfModified();
    const bool landscape = series207x_;
    // When the set-up's orientation differs from the series' orientation, the user is told and
    // offered the print dialog with the orientation preset. Cancelling it shows message 602 and
    // prints nothing, and an accepted set-up replaces the stored one.
    if (printerSetup->landscape != landscape) {
        language_.NumberedMessageBox(kInformationCaption, series207x_ ? 600 : 601,
                                     series207x_ ? 13869 : 13870,
                                     rt::MB_OK | rt::MB_ICONINFORMATION);
        rt::PrintSetup chosen = *printerSetup;
        chosen.landscape = landscape;
        if (!language_.Services().PrintDialog(chosen)) {
            language_.NumberedMessageBox(kInformationCaption, 602, 13836,
                                         rt::MB_OK | rt::MB_ICONINFORMATION);
            return;
        }
        *printerSetup = chosen;
    }
    std::unique_ptr<gfx::TPrinter> printer = openPrinter(*printerSetup);
    if (!printer)
        return;
    // The page is turned as the series' table needs it, whatever the set-up dialog chose.
    printer->SetOrientation(landscape ? gfx::TPrinterOrientation::Landscape
                                      : gfx::TPrinterOrientation::Portrait);
    // The printout takes its content from this dialog itself.
    TCfgPrintout printout(language_.Text(kPrintTitle), *this, language_);
    printout.Print(*printer);
}

}  // namespace korvane
