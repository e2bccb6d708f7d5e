/*
 * Edits a parameter set described by the cnf file, taken either from a parameter file or, when
 * HasFile() is false, read from the drive. SetupWindow calls Load, then FillList builds the
 * visible lines together with entryMap_, which links each list line to its entry. Selecting a line
 * shows its entry through ShowEntry. CommitValue and SelectionChosen change the entry, mark it
 * kChanged and clear noUnsavedChange_. CmTransfer writes the set to the drive or the file,
 * CmSavePar writes it elsewhere, and CanClose settles unsaved changes. The MdiWindowState flags
 * are shared with the MDI client for command files and paired editors. TParaEditorChild hosts the
 * dialog as an MDI child.
 */
#include "korvane/windows/TParaEditorDialog.h"

#include <cstdio>
#include <filesystem>

#include "korvane/core/TAuswahlDialog.h"
#include "korvane/core/TFortschrittDialog.h"
#include "korvane/drive/CommandFileSplit.h"
#include "korvane/drive/FileKinds.h"
#include "korvane/drive/ParaEditorValues.h"
#include "korvane/drive/ParameterTransfer.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/VariableWords.h"
#include "korvane/windows/ApplicationCommands.h"
#include "korvane/windows/TAutoParDialog.h"
#include "korvane/windows/TParaPrintout.h"
#include "platform/os/ProfileFile.h"
#include "platform/runtime/EventLoop.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/runtime/UserInteraction.h"
#include "platform/text/Paths.h"
#include "platform/text/WholeFile.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/Printers.h"
#include "platform/ui/StdControls.h"

namespace korvane {

namespace {

constexpr int kWarningCaption = 13000;
constexpr int kErrorCaption = 13100;
constexpr int kQuestionCaption = 13952;
constexpr int kInformationCaption = 13953;
constexpr int kTitleText = 13809;
constexpr int kValueTextFailed = 13183;
constexpr int kUnscaledText = 13244;
constexpr int kRefusedText = 13019;
// A 208x value that no word of its variable holds, with the range they hold.
constexpr int kBeyondTheWordText = 13242;
constexpr unsigned long kHelpContext = 10120;
constexpr std::size_t kMaxEditText = 256;
// These are the message-box answers compared against in CmMotorData and CanClose.
constexpr int kYes = 6, kNo = 7;

// FillList stops at the first -1, so the zero-filled elements after it are never used as stops.
constexpr std::array<int, 10> kTabStops207x = {30, 170, 200, 259, -1};
constexpr std::array<int, 10> kTabStops208x = {35, 50, 160, 200, 259, -1};

// The controls that follow the window's size, in the order of the recorded rectangles.
constexpr std::array<int, 20> kLaidOutIds = {TParaEditorDialog::kList,
                                             TParaEditorDialog::kValue,
                                             TParaEditorDialog::kSelection,
                                             TParaEditorDialog::kRange,
                                             TParaEditorDialog::kAddress,
                                             TParaEditorDialog::kFactor,
                                             TParaEditorDialog::kDescriptionLabel,
                                             TParaEditorDialog::kFileLabel,
                                             TParaEditorDialog::kFlag,
                                             TParaEditorDialog::kFrame,
                                             TParaEditorDialog::kLabel1,
                                             TParaEditorDialog::kLabel2,
                                             TParaEditorDialog::kLabel3,
                                             TParaEditorDialog::kLabel4,
                                             TParaEditorDialog::kTransfer,
                                             TParaEditorDialog::kPrint,
                                             TParaEditorDialog::kSaveAs,
                                             TParaEditorDialog::kMotor,
                                             TParaEditorDialog::kHelp,
                                             TParaEditorDialog::kClose};

// LayoutControls keeps exactly these controls on the bottom edge.
bool IsButton(int id) {
    return id == TParaEditorDialog::kTransfer || id == TParaEditorDialog::kPrint ||
           id == TParaEditorDialog::kSaveAs || id == TParaEditorDialog::kMotor ||
           id == TParaEditorDialog::kHelp || id == TParaEditorDialog::kClose;
}

std::string NameAndExtension(const std::string& path) {
    return txt::BaseName(path);
}

}  // namespace

TParaEditorDialog::TParaEditorDialog(ui::TForm* parent, TSprache& language,
                                     TSystemSettings& settings, MdiWindowState* clientState,
                                     std::string fileName, TQLT* drive, FileOperations files,
                                     ui::TForm* mdiParent, int templateId)
    : ui::TDialog(parent, LanguageDialog(language, templateId), mdiParent),
      language_(language),
      settings_(settings),
      state_(clientState),
      drive_(drive),
      files_(std::move(files)),
      fileName_(CutToField(std::move(fileName))),
      tabStops_(Is207x() ? kTabStops207x : kTabStops208x),
      layout_({kLaidOutIds.begin(), kLaidOutIds.end()}),
      description_(settings_, language_.Host()) {
    // Most commands bring the window to the front before they act; printing does not.
    Commands().Bind(kTransfer, [this] {
        BringToFront();
        CmTransfer();
    });
    Commands().Bind(kSaveAs, [this] {
        BringToFront();
        CmSavePar();
    });
    Commands().Bind(kMotor, [this] {
        BringToFront();
        CmMotorData();
    });
    Commands().Bind(kPrint, [this] { CmPrint(); });
    Commands().Bind(kMainMenuPrint, [this] { CmPrint(); });
    Commands().BindEnabler(kMainMenuPrint, [](ui::TCommandEnabler& e) { e.Enable(true); });
    Commands().Bind(kHelp, [this] {
        BringToFront();
        CmHelp();
    });
    Commands().Bind(kClose, [this] {
        BringToFront();
        CmClose();
    });
    // Command 2 closes just as kClose does; command 1 goes to CmEnter.
    Commands().Bind(2, [this] {
        BringToFront();
        CmClose();
    });
    Commands().Bind(1, [this] { CmEnter(); });
    if (auto* list = ItemAs<ui::TListBox>(kList)) {
        list->OnClick = [this] {
            BringToFront();
            ListSelChanged();
        };
        list->OnDblClick = [this] {
            BringToFront();
            ListDoubleClicked();
        };
    }
    if (auto* edit = ItemAs<ui::TEdit>(kValue)) {
        // Any keystroke marks the value as edited, and leaving the field commits it.
        edit->OnChange = [this] { valueModified_ = true; };
        edit->OnExit = [this] { CommitValue(); };
    }
    if (auto* box = ItemAs<ui::TComboBox>(kSelection))
        box->OnChange = [this] { SelectionChosen(); };
    OnResize = [this] { LayoutControls(); };
    OnCloseQuery = [this](bool& canClose) { canClose = CanClose(); };
}

// Help is closed, and the open flag of this editor's kind is cleared: the file editor's or the
// drive editor's.
TParaEditorDialog::~TParaEditorDialog() {
    language_.Services().ShowHelp(settings_.Profile.HelpPath, rt::HelpCommand::Quit, 0);
    if (state_) {
        if (HasFile())
            state_->ParFileEditorOpen = 0;
        else
            state_->DriveEditorOpen = 0;
    }
}

bool TParaEditorDialog::Is207x() const {
    return settings_.Session.DriveFamily == 1;
}

bool TParaEditorDialog::CommandFileMode() const {
    // All five conditions are needed; only then are the command file's parameter part and paths
    // used in place of fileName_.
    return state_ && state_->CommandFileOpen && state_->ParFileEditorOpen && HasFile() && Is207x();
}

void TParaEditorDialog::Message(int caption, int number, const TXResId& text, unsigned style) {
    language_.NumberedMessageBox(caption, number, text, style);
}

void TParaEditorDialog::SetupWindow() {
    SetCaption(language_.Text(kTitleText));
    // The selection box starts hidden and disabled; ShowEntry shows it for entries that carry a
    // list.
    if (auto* box = Item(kSelection)) {
        box->Hide();
        box->SetEnabled(false);
    }
    // A freshly opened set counts as unchanged. layout_ forgets its recorded rectangles before the
    // first layout.
    noUnsavedChange_ = true;
    layout_.Forget();
    SetItemText(kDescriptionLabel, NameAndExtension(settings_.Profile.CnfPath));
    if (HasFile()) {
        SetItemText(kFileLabel, NameAndExtension(fileName_));
        if (state_)
            state_->ParamPartModified = 0;
    }
    const bool readOnly = state_ && state_->ParFileReadOnly;
    if (!Is207x()) {
        SetItemText(kMotor, language_.Text(13823));
        if (auto* motor = Item(kMotor))
            motor->Hide();
    }
    SetItemText(kTransfer, language_.Text(HasFile() ? 13345 : 13344));
    if (auto* saveAs = Item(kSaveAs)) {
        if (!HasFile())
            saveAs->Hide();
        saveAs->SetEnabled(HasFile() && !readOnly);
    }
    // The motor button is enabled for a 207x drive set that is not read-only, or for a 208x file.
    // For 208x it was already hidden above.
    if (auto* motor = Item(kMotor))
        motor->SetEnabled((Is207x() && !HasFile() && !readOnly) || (!Is207x() && HasFile()));
    if (auto* edit = ItemAs<ui::TEdit>(kValue))
        edit->SetReadOnly(HasFile() && readOnly);
    if (Load())
        FillList();
}

void TParaEditorDialog::DisableEditing() {
    for (int id : {kValue, kTransfer, kSaveAs, kMotor})
        if (auto* control = Item(id))
            control->SetEnabled(false);
}

bool TParaEditorDialog::Load() {
    // LoadCnf returns 0 on success. A result of 1 and any other failure each pick their own label
    // text, and editing is disabled.
    const int loaded = description_.LoadCnf(settings_.Profile.CnfPath, false);
    if (loaded != 0) {
        SetItemText(kDescriptionLabel, language_.Text(loaded == 1 ? 13824 : 13825));
        Message(kErrorCaption, 1700, 13113, rt::MB_OK | rt::MB_ICONSTOP);
        DisableEditing();
        return false;
    }
    if (Is207x())
        NameUnscaledEntries();
    if (!HasFile()) {
        // With no drive, or a failed read of the drive's set, nothing can be edited.
        if (!drive_ || ReadParameterSet(*drive_, this, description_) < 0) {
            Message(kErrorCaption, 1701, 13115, rt::MB_OK | rt::MB_ICONSTOP);
            DisableEditing();
            return false;
        }
        if (auto* transfer = Item(kTransfer))
            transfer->SetEnabled(false);
        SetItemText(kFileLabel, "QLT");
        return true;
    }
    // A 208x file asks for the rated current only when the session has none (-1) and the file has
    // no Umrichter value in its Kopf section.
    if (!Is207x() && settings_.Session.RatedCurrentCode == -1 &&
        os::ReadProfileInt(fileName_, "Kopf", "Umrichter", -1) == -1)
        AskRatedCurrent();
    const std::string& path = CommandFileMode() ? state_->ParamPartPath : fileName_;
    if (const ParFileReading read = description_.ReadParFile(path); !read) {
        SetItemText(kFileLabel, language_.Text(13828));
        // A value that cannot be taken, or the line or header at fault, is named, so that the
        // file can be mended.
        const std::string why = ParFileFaultText(language_, read.Why());
        const TXResId text =
            why.empty() ? TXResId(13116) : TXResId(language_.Text(13116) + "\n" + why);
        Message(kErrorCaption, 1702, text, rt::MB_OK | rt::MB_ICONSTOP);
        DisableEditing();
        return false;
    }
    if (auto* transfer = Item(kTransfer))
        transfer->SetEnabled(false);
    return true;
}

// Collects one line for each entry whose factor does not scale it, and shows them all in a single
// warning.
void TParaEditorDialog::NameUnscaledEntries() {
    std::string text;
    for (const CfgEntry& entry : description_.entries)
        if (!ScalesByItsFactor(entry))
            text += (text.empty() ? "" : "\n") +
                    language_.Format(kUnscaledText, {entry.key, FactorText(entry)});
    if (!text.empty())
        Message(kWarningCaption, 1712, text, rt::MB_OK | rt::MB_ICONEXCLAMATION);
}

void TParaEditorDialog::AskRatedCurrent() {
    const std::string section = "QLT" + std::to_string(settings_.Session.ModelNumber);
    const std::string list =
        os::ReadProfileString(settings_.Profile.DataFilePath, section, "Stroeme", "")
            .substr(0, 256);
    int chosen = -1;
    TAuswahlDialog dialog(language_, 13826, &chosen, list, -1, -1, this);
    // RunChoice, when set, runs the dialog in place of Execute. Only answer 1 with a positive
    // choice is taken; anything else passes code 0.
    const bool taken = RunChoice ? RunChoice(dialog) == 1 : dialog.Execute() == 1;
    const int code = taken && chosen > 0 ? chosen : 0;
    settings_.Session.TakeChosenRatedCurrentCode(code);
}

// 207x lines are built without a check. A 208x line that fails warns under the caller's message
// number and is still returned as built.
std::string TParaEditorDialog::LineOf(const CfgEntry& entry, int failureMessage) {
    if (Is207x())
        return ListLine207x(entry);
    std::string line;
    if (!ListLine208x(entry, line))
        Message(kWarningCaption, failureMessage, kValueTextFailed,
                rt::MB_OK | rt::MB_ICONEXCLAMATION);
    return line;
}

void TParaEditorDialog::FillList() {
    auto* list = ItemAs<ui::TListBox>(kList);
    if (!list)
        return;
    std::vector<int> stops;
    for (int stop : tabStops_) {
        if (stop < 0)
            break;
        stops.push_back(stop);
    }
    list->SetTabStops(std::move(stops));
    std::vector<std::string> lines;
    entryMap_.clear();
    // Only entries flagged kShown get a line, so list line i and entryMap_[i] belong to the same
    // entry.
    for (CfgEntry& entry : description_.entries) {
        if (!(entry.flags & cfg::kShown))
            continue;
        lines.push_back(LineOf(entry, 1703));
        entryMap_.push_back(&entry);
    }
    list->SetItems(lines);
    if (!Is207x()) {
        SetItemText(kLabel3, language_.Text(13827));
        ShowIdentity();
    }
    ShowEntry(0);
}

void TParaEditorDialog::ShowIdentity() {
    char identity[96];
    // For example, code 16, 15.5 A and 400 V give "16 A / 15.50 A / 400 V".
    std::snprintf(identity, sizeof identity, "%d A / %5.2f A / %d V",
                  settings_.Session.RatedCurrentCode.Get(),
                  static_cast<double>(settings_.Session.RatedCurrent),
                  settings_.Session.RatedVoltage.Get());
    SetItemText(kFactor, identity);
}

void TParaEditorDialog::ShowHeldValues() {
    const int selected = SelectedLine();
    // Every line is rebuilt from what the set now holds, and the selection shown before is shown
    // again.
    for (std::size_t line = 0; line < entryMap_.size(); ++line)
        ReplaceLine(static_cast<int>(line), LineOf(*entryMap_[line], 1703));
    if (!Is207x())
        ShowIdentity();
    ShowEntry(selected);
}

void TParaEditorDialog::ShowOtherChangedLines() {
    auto* list = ItemAs<ui::TListBox>(kList);
    if (!list)
        return;
    // Only lines whose text changed are rewritten, and the selection is left where it is.
    // ReplaceLine, by contrast, also selects the line.
    for (std::size_t line = 0; line < entryMap_.size(); ++line) {
        const auto index = static_cast<int>(line);
        if (index >= list->Count())
            break;
        if (const std::string text = LineOf(*entryMap_[line], 1703); list->Item(index) != text)
            list->SetItem(index, text);
    }
}

std::vector<std::string> TParaEditorDialog::Lines() const {
    std::vector<std::string> lines;
    if (const auto* list = ItemAs<ui::TListBox>(kList))
        for (int i = 0; i < list->Count(); ++i)
            lines.push_back(list->Item(i));
    return lines;
}

int TParaEditorDialog::SelectedLine() const {
    const auto* list = ItemAs<ui::TListBox>(kList);
    return list ? list->ItemIndex() : -1;
}

CfgEntry* TParaEditorDialog::SelectedEntry() {
    const int line = SelectedLine();
    if (line < 0 || line >= static_cast<int>(entryMap_.size()))
        return nullptr;
    return entryMap_[static_cast<std::size_t>(line)];
}

// Position of the entry in description_.entries by address, or -1; the 208x helpers take this
// position.
int TParaEditorDialog::IndexOf(const CfgEntry* entry) const {
    for (std::size_t i = 0; i < description_.entries.size(); ++i)
        if (&description_.entries[i] == entry)
            return static_cast<int>(i);
    return -1;
}

void TParaEditorDialog::ShowEntry(int index) {
    // An empty list has nothing to show: the detail fields stay as they are.
    if (index < 0 || index >= static_cast<int>(entryMap_.size()))
        return;
    const CfgEntry& e = *entryMap_[static_cast<std::size_t>(index)];
    const bool listed = (e.flags & cfg::kHasList) != 0;
    for (int id : {kValue, kRange, kValueCompanion, kLabel1})
        if (auto* control = Item(id)) {
            control->SetVisible(!listed);
            control->SetEnabled(!listed);
        }
    // A 208x variable that no write changes shows its value and takes none.
    const bool takesValues = Is207x() || WrittenByTheDrive208x(e);
    if (auto* edit = ItemAs<ui::TEdit>(kValue))
        edit->SetReadOnly((HasFile() && state_ && state_->ParFileReadOnly) || !takesValues);
    auto* box = ItemAs<ui::TComboBox>(kSelection);
    if (box) {
        box->SetVisible(listed);
        box->SetEnabled(listed && takesValues);
    }
    if (listed) {
        SetItemText(kAddress, e.key);
        std::vector<std::string> items;
        // Called with no output and index -1, FormatEntryValue returns the number of items. Each
        // item is then formatted alone, and only items that give 0 are added.
        const int count = FormatEntryValue(e, false, nullptr, -1);
        for (int i = 0; i < count; ++i) {
            std::string item;
            if (FormatEntryValue(e, false, &item, i) == 0)
                items.push_back(item);
        }
        if (box) {
            box->SetItems(items);
            const int chosen = e.value.AsInt();
            // The held value is the item index; a value outside the list leaves the box without a
            // selection.
            box->SetItemIndex(chosen >= 0 && chosen < box->Count() ? chosen : -1);
        }
    } else {
        const EntryDetails details =
            Is207x() ? DescribeEntry207x(e) : DescribeEntry208x(description_, IndexOf(&e));
        SetItemText(kAddress, details.address);
        if (Is207x())
            SetItemText(kFactor, details.factor);
        SetItemText(kRange, details.range);
        // A screen reader says the range with the value field.
        if (auto* edit = Item(kValue))
            edit->SetAccessibleDescription(details.range);
        SetItemText(kValue, details.value);
        // The value as shown is kept, so that a refused edit can restore it.
        shownValue_ = details.value;
        // Cleared after the text is set, so the shown value never counts as an edit.
        valueModified_ = false;
    }
    SetChecked(kFlag, (e.flags & cfg::kTrigger) != 0);
    if (auto* list = ItemAs<ui::TListBox>(kList))
        list->SetItemIndex(index);
}

void TParaEditorDialog::ListSelChanged() {
    ShowEntry(SelectedLine());
}

void TParaEditorDialog::ListDoubleClicked() {
    if (auto* edit = Item(kValue))
        edit->SetFocus();
}

void TParaEditorDialog::ReplaceLine(int index, const std::string& line) {
    if (auto* list = ItemAs<ui::TListBox>(kList); list && index >= 0 && index < list->Count()) {
        list->SetItem(index, line);
        list->SetItemIndex(index);
    }
}

void TParaEditorDialog::EnableTransfer() {
    // Transfer is enabled only while a change is unsaved, and never for a file whose policy
    // warning was given.
    const bool warned = HasFile() && state_ && state_->PolicyWarned;
    if (auto* transfer = Item(kTransfer))
        transfer->SetEnabled(!noUnsavedChange_ && !warned);
}

void TParaEditorDialog::CommitValue() {
    CfgEntry* e = SelectedEntry();
    if (valueModified_ && e && !(e->flags & cfg::kHasList) &&
        (Is207x() || WrittenByTheDrive208x(*e))) {
        // The typed text is cut to 256 characters before it is committed.
        const std::string text = ItemText(kValue).substr(0, kMaxEditText);
        const txt::Refusable<std::string> shown =
            Is207x() ? CommitEntry207x(*e, text) : CommitEntry208x(description_, IndexOf(e), text);
        if (shown) {
            // The committed value is shown as the commit function returned it, which may differ
            // from what was typed.
            SetItemText(kValue, *shown);
            shownValue_ = *shown;
            noUnsavedChange_ = false;
            if (HasFile() && state_)
                state_->ParamPartModified = 1;
            e->flags |= cfg::kChanged;
            // A 208x change can alter the lines of other entries too, so every differing line is
            // also refreshed.
            ReplaceLine(SelectedLine(), LineOf(*e, 1706));
            if (!Is207x())
                ShowOtherChangedLines();
        } else {
            // The typed text is taken back; the entry keeps its value. The refusal is told with
            // the entry's range, or why where its digits are more than can be taken exactly or
            // its factor scales nothing.
            SetItemText(kValue, shownValue_);
            if (shown.Why().kind == txt::RefusalKind::FurtherDigitsDecide)
                Message(kWarningCaption, 1711, 13872, rt::MB_OK | rt::MB_ICONEXCLAMATION);
            else if (shown.Why().kind == txt::RefusalKind::BeyondTheField)
                TellBeyondTheWord(1720, *e, text);
            else if (Is207x() && !ScalesByItsFactor(*e))
                Message(kWarningCaption, 1713,
                        language_.Format(kUnscaledText, {e->key, FactorText(*e)}),
                        rt::MB_OK | rt::MB_ICONEXCLAMATION);
            else
                Message(kWarningCaption, 1714,
                        language_.Format(kRefusedText,
                                         {text, e->key + " " + e->text, ItemText(kRange)}),
                        rt::MB_OK | rt::MB_ICONEXCLAMATION);
        }
        valueModified_ = false;
    }
    EnableTransfer();
}

void TParaEditorDialog::TellBeyondTheWord(int number, const CfgEntry& entry,
                                          const std::string& value) {
    // When WrittenRangeTexts finds a range, the message names it. Otherwise it falls back to the
    // refusal message with the range field's text.
    const std::optional<std::pair<std::string, std::string>> range =
        WrittenRangeTexts(entry, description_.SessionOfSet());
    Message(kWarningCaption, number,
            range ? language_.Format(kBeyondTheWordText,
                                     {value, entry.key, range->first, range->second})
                  : language_.Format(kRefusedText,
                                     {value, entry.key + " " + entry.text, ItemText(kRange)}),
            rt::MB_OK | rt::MB_ICONEXCLAMATION);
}

void TParaEditorDialog::SelectionChosen() {
    CfgEntry* e = SelectedEntry();
    auto* box = ItemAs<ui::TComboBox>(kSelection);
    if (!e || !box || box->ItemIndex() < 0)
        return;
    // Choosing the item that is already held changes nothing and marks nothing.
    if (box->ItemIndex() == e->value.AsInt())
        return;
    if (!Is207x()) {
        // A choice the variable's words do not hold is taken back and told.
        const int item = box->ItemIndex();
        if (const txt::Refusable<int> chosen = ChooseEntry208x(description_, IndexOf(e), item);
            !chosen) {
            const int held = e->value.AsInt();
            box->SetItemIndex(held >= 0 && held < box->Count() ? held : -1);
            TellBeyondTheWord(1721, *e, box->Item(item));
            return;
        }
    }
    e->value = TypedNumber::Int(box->ItemIndex());
    e->flags |= cfg::kChanged;
    noUnsavedChange_ = false;
    EnableTransfer();
    const int line = SelectedLine();
    ReplaceLine(line, LineOf(*e, 1710));
    if (!Is207x())
        ShowOtherChangedLines();
}

void TParaEditorDialog::CmEnter() {
    // Enter in the list moves focus to the value field, or else to the selection box if that is
    // enabled. Anywhere else it commits the value and returns to the list.
    if (const auto* list = Item(kList); list && list->Focused()) {
        if (auto* edit = Item(kValue); edit && edit->Enabled())
            edit->SetFocus();
        else if (auto* box = Item(kSelection); box && box->Enabled())
            box->SetFocus();
        return;
    }
    CommitValue();
    if (auto* list = Item(kList))
        list->SetFocus();
}

bool TParaEditorDialog::TransferSetToDrive() {
    // Success requires a drive and a WriteParameterSet result of 0.
    const bool written = drive_ && WriteParameterSet(*drive_, this, HasFile(), description_) == 0;
    // The set holds what the drive holds of what went out (a rated voltage written first changes
    // the volts of the voltage values it holds), also where the write stopped part way.
    if (drive_ && !Is207x())
        ShowHeldValues();
    if (!written)
        return false;
    noUnsavedChange_ = true;
    if (auto* transfer = Item(kTransfer))
        transfer->SetEnabled(false);
    return true;
}

void TParaEditorDialog::CmTransfer() {
    // An edit still in the value field is committed first, so it is part of what is written.
    if (valueModified_)
        CommitValue();
    if (!HasFile()) {
        // DriveWritable, when set, can veto the write.
        if (DriveWritable && !DriveWritable())
            return;
        TransferSetToDrive();
        return;
    }
    if (state_ && state_->PolicyWarned)
        CmSavePar();
    if (noUnsavedChange_)
        return;
    bool written = false;
    if (CommandFileMode()) {
        // In command-file mode only the parameter part is written, and its saved flag is set; the
        // join happens in CmSavePar.
        written = description_.WriteParFile(state_->ParamPartPath, false);
        if (written)
            state_->ParamPartSaved = 1;
    } else {
        written = description_.WriteParFile(fileName_, true);
    }
    if (!written) {
        // The change stays pending; the user learns that nothing was stored.
        Message(kErrorCaption, 1707, 13216, rt::MB_OK | rt::MB_ICONSTOP);
        return;
    }
    noUnsavedChange_ = true;
    if (state_)
        state_->ParamPartModified = 0;
    Message(kInformationCaption, 1705, 13838, rt::MB_OK | rt::MB_ICONINFORMATION);
    if (auto* transfer = Item(kTransfer))
        transfer->SetEnabled(false);
}

bool TParaEditorDialog::SaveAs(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path target = txt::FileSystemPath(path);
    // The error_code overloads keep a missing or odd target from throwing. A target that does not
    // exist counts as a different file.
    const bool sameFile =
        fs::exists(target, error) && fs::equivalent(target, txt::FileSystemPath(fileName_), error);
    // The program text of the command file travels with the copy; a failed copy leaves the
    // target whole.
    if (Is207x() && !sameFile && !txt::CopyFileWhole(fileName_, path, kParameterSetFiles))
        return false;
    if (CommandFileMode()) {
        if (!description_.WriteParFile(state_->ParamPartPath, false))
            return false;
        state_->ParamPartSaved = 1;
        state_->CommandFilePath = CutToField(path);
        return true;
    }
    return description_.WriteParFile(path, true);
}

void TParaEditorDialog::CmSavePar() {
    rt::FileDialogOptions options;
    options.filter = language_.Text(Is207x() ? 13402 : 13403);
    options.initialDir = Is207x() ? settings_.Profile.KomDir : settings_.Profile.ParDir;
    options.defaultExt = Is207x() ? "KOM;UPD" : "PAR";
    options.fileName = fileName_;
    options.overwritePrompt = true;
    while (true) {
        if (!language_.Services().FileDialog(rt::FileDialogKind::Save, options))
            return;
        if (!Is207x() || !files_.ApplyFilePolicy)
            break;
        // The policy answer 1 accepts the name and 2 cancels the save; any other answer opens the
        // dialog again.
        const int answer = files_.ApplyFilePolicy(options.fileName, true);
        if (answer == 1)
            break;
        if (answer == 2)
            return;
    }
    const std::string path = CutToField(options.fileName);
    if (Is207x())
        StoreFolder(&language_, settings_, settings_.Profile.KomDir, path);
    else
        StoreFolder(&language_, settings_, settings_.Profile.ParDir, path);
    if (!SaveAs(path)) {
        Message(kErrorCaption, 1709, 13216, rt::MB_OK | rt::MB_ICONSTOP);
        return;
    }
    if (CommandFileMode()) {
        // The parts are made anew only once the join took them: parts that hold changes the
        // command file lacks are never left behind by new ones.
        if (!JoinCommandFile(&language_, state_->CommandFilePath, state_->ParamPartPath,
                             state_->ProgramPartPath)) {
            Message(kErrorCaption, 2425,
                    language_.Format(13192, {state_->CommandFilePath, state_->ParamPartPath,
                                             state_->ProgramPartPath}),
                    rt::MB_OK | rt::MB_ICONSTOP);
        } else if (const CommandSplit split =
                       SplitCommandFile(&language_, state_->CommandFilePath)) {
            state_->ParamPartPath = split.parts.para;
            state_->ProgramPartPath = split.parts.prog;
        } else {
            ReportFailedSplit(language_, state_->CommandFilePath, split);
        }
    }
    // After a successful save every part flag and the policy warning are reset, and the saved path
    // becomes the editor's file.
    if (state_) {
        state_->ParamEditorAnswered = 0;
        state_->ProgramEditorAnswered = 0;
        state_->ParamPartSaved = 0;
        state_->ProgramPartSaved = 0;
        state_->PolicyWarned = 0;
        state_->ParamPartModified = 0;
    }
    noUnsavedChange_ = true;
    settings_.Profile.LastCommandFile.Choose(path);
    fileName_ = path;
    SetItemText(kFileLabel, NameAndExtension(path));
    // RenameProgramPart, when set, gives the program part's window the new path as its title.
    if (RenameProgramPart)
        RenameProgramPart(path);
    if (auto* transfer = Item(kTransfer))
        transfer->SetEnabled(false);
}

void TParaEditorDialog::CmMotorData() {
    TAutoParDialog dialog(this, language_, settings_, true, drive_);
    // RunMotorDialog, when set, runs the dialog in place of Execute. Only result 1, followed by a
    // Yes on the question whose default is No, goes on.
    const int result = RunMotorDialog ? RunMotorDialog(dialog) : dialog.Execute();
    if (result != 1)
        return;
    if (language_.NumberedMessageBox(kQuestionCaption, 1708, 13835,
                                     rt::MB_YESNO | rt::MB_ICONQUESTION | rt::MB_DEFBUTTON2) !=
        kYes)
        return;
    const int selected = SelectedLine();
    bool changed = false;
    auto* list = ItemAs<ui::TListBox>(kList);
    for (CfgEntry* e : entryMap_) {
        const std::optional<int> value = MotorValueFor(e->key, settings_.MotorData);
        if (!value)
            continue;
        changed = TakeRawValue(*e, *value) || changed;
        // The line that starts with the key, searched from line 1 on and line 0 last.
        if (!list || list->Count() == 0)
            continue;
        const auto startsWithKey = [&](int i) {
            const std::string& line = list->Item(i);
            if (line.size() < e->key.size())
                return false;
            for (std::size_t c = 0; c < e->key.size(); ++c)
                if (std::tolower(static_cast<unsigned char>(line[c])) !=
                    std::tolower(static_cast<unsigned char>(e->key[c])))
                    return false;
            return true;
        };
        for (int step = 0; step < list->Count(); ++step) {
            const int i = (step + 1) % list->Count();
            if (startsWithKey(i)) {
                list->SetItem(i, ListLine207x(*e));
                break;
            }
        }
    }
    // Without a file and with the drive flagged offline, the lines show the motor values but
    // nothing is marked unsaved.
    if (changed && (HasFile() || settings_.Session.OfflineFlag == 0)) {
        noUnsavedChange_ = false;
        if (HasFile() && state_)
            state_->ParamPartModified = 1;
        EnableTransfer();
    }
    ShowEntry(selected);
}

void TParaEditorDialog::CmPrint() {
    std::unique_ptr<gfx::TPrinter> printer = ui::ChoosePrinter();
    if (!printer)
        return;
    ParaPrintout printout;
    // The list lines are printed as shown, so uncommitted entries print with their new values.
    printout.lines = Lines();
    printout.tabStops = tabStops_;
    printout.lineGroups = Is207x();
    printout.fileName = fileName_;
    PrintParaPrintout(*printer, printout, language_, settings_);
}

void TParaEditorDialog::CmHelp() {
    rt::UserInteraction& services = language_.Services();
    // Any open help is closed before the context topic for kHelpContext is opened.
    services.ShowHelp(settings_.Profile.HelpPath, rt::HelpCommand::Quit, 0);
    services.ShowHelp(settings_.Profile.HelpPath, rt::HelpCommand::Context, kHelpContext);
}

void TParaEditorDialog::CmClose() {
    Close();
}

bool TParaEditorDialog::CanClose() {
    const bool pairFile = Is207x() && HasFile();
    // The first close of a 207x file editor is refused and PostPairClose is called. The window
    // closes only once PairClosing is set.
    if (pairFile && state_ && !state_->PairClosing) {
        if (PostPairClose)
            PostPairClose();
        return false;
    }
    // A preset answer from the state replaces the question, but only for a 207x file editor; -1
    // means ask.
    int answer = pairFile && state_ ? state_->PresetCloseAnswer : -1;
    bool mayClose = true;
    if (!noUnsavedChange_) {
        if (answer == -1)
            answer = language_.NumberedMessageBox(kQuestionCaption, 1704, 13842,
                                                  rt::MB_YESNOCANCEL | rt::MB_ICONQUESTION);
        if (answer == kYes) {
            CmTransfer();
            // A refused or failed transfer or save keeps the window and its change.
            mayClose = noUnsavedChange_;
        } else {
            // Cancel, or any other answer, keeps the window open.
            mayClose = answer == kNo;
        }
    }
    if (CommandFileMode())
        state_->ParamEditorAnswered = 1;
    if (mayClose && pairFile && state_) {
        state_->ParamEditorClosed = 1;
        state_->ParFileEditorOpen = 0;
    }
    // The rated current asked for a file without a header is forgotten with the file; a drive
    // connected keeps its own.
    if (mayClose && !Is207x() && HasFile() && !settings_.Session.Connected())
        settings_.Session.ForgetRatedCurrentCode();
    return mayClose;
}

void TParaEditorDialog::LayoutControls() {
    // The list grows both ways, the buttons keep to the bottom edge, the rest grows wider.
    layout_.Arrange(*this, [](int id, const gfx::TRect& r, int dW, int dH) {
        if (id == kList)
            return gfx::TRect{r.Left, r.Top, r.Right, r.Bottom + dH};
        if (IsButton(id))
            return gfx::TRect{r.Left, r.Top + dH, r.Right, r.Bottom + dH};
        return gfx::TRect{r.Left, r.Top, r.Right + dW, r.Bottom};
    });
}

// ---- MDI child ----

TParaEditorChild::TParaEditorChild(ui::TForm& frame, TSprache& language, TSystemSettings& settings,
                                   CsMdiClient* client, std::string fileName, TQLT* drive,
                                   FileOperations files, int childId)
    : client_(client),
      childId_(childId),
      editor_(&frame, language, settings, client ? &client->State() : nullptr, std::move(fileName),
              drive, std::move(files), &frame) {
    // The editor is freed when it closes, and the client's release of this child is posted to the
    // application.
    editor_.OnClose = [this](ui::TCloseAction& action) {
        action = ui::TCloseAction::Free;
        // Given back after the close has returned: the window must not end inside it.
        if (client_ && rt::HasApplication())
            rt::Application().Post([client = client_, self = this] { client->Release(self); });
    };
    editor_.PostPairClose = [this] {
        if (client_ && rt::HasApplication())
            rt::Application().Post(
                [client = client_] { client->Commands().Execute(CsMdiClient::kCmSaveChildById); });
    };
    editor_.RenameProgramPart = [this](const std::string& caption) {
        if (!client_)
            return;
        // Every child whose ChildId is kProgramPartChild gets the new title.
        for (const auto& child : client_->Children())
            if (child->ChildId() == kProgramPartChild)
                child->SetTitle(caption);
    };
    // The editor window is created only after all three callbacks are set.
    editor_.Create();
}

TParaEditorChild::~TParaEditorChild() = default;

}  // namespace korvane
