/*
 * A modal dialog that edits a motor's data, either for the connected drive or for a parameter
 * file, computes the motor model from it, and writes the result. SetupWindow loads stored
 * defaults, the rated-current list and, when a drive is connected, three drive words; then it
 * computes the model and fills every field through UpdateValues. Edits are checked when focus
 * leaves them (CheckEntry), which stores accepted values in the motor data and redisplays. Radio
 * buttons and the rated-current combo store their choices directly. The write command recomputes
 * the model, checks the values and saves the defaults. For a connected drive it then sends the
 * model under a progress dialog; refusals are reported through ShowRefusedValue.
 */
#include "korvane/windows/TAutoParDialog.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "korvane/core/TFortschrittDialog.h"
#include "korvane/drive/CommandFileParts.h"
#include "korvane/drive/CommandFiles.h"
#include "korvane/drive/LeadingNumbers.h"
#include "korvane/drive/MotorDefaults.h"
#include "korvane/drive/MotorModel.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TQLT.h"
#include "korvane/drive/TextExchange.h"
#include "korvane/drive/TextFormat.h"
#include "korvane/windows/CommandFileCommands.h"
#include "platform/os/ProfileFile.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/runtime/UserInteraction.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/TabControls.h"

namespace korvane {

namespace {

constexpr int kWarningCaption = 13000;
constexpr int kErrorCaption = 13100;
constexpr int kInformationCaption = 13953;
// Shown in place of a count or code below 1, so the -1 that marks an unread drive word appears as
// this text.
constexpr int kNoneText = 13950;
constexpr int kOddText = 13951;
constexpr unsigned long kHelpContext = 10400;

// snprintf truncates at 63 characters, so an oversized result is cut short rather than overrunning
// the buffer.
std::string Printed(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// An edit of the motor's inputs: its [Vorgaben] key, which gives its limits, and its field.
struct EntryField {
    int id;
    const char* key;
    // In each row EntryFields builds, exactly one of `whole` and `real` is non-null. CheckEntry
    // picks the integer or the float parse by which one is set.
    int* whole;
    float* real;
};

// The refusal of a typed entry: the field keeps its value and the edit the typed text, without a
// word.
const txt::Refusal kEntryRefused{};

// The key of the drive's rated voltage typed on the drive page; the value is the session's.
constexpr const char* kRatedVoltageKey = "QLT_Unenn";

// Where the dialog shows an input of the model: its label, its edit, its unit (0: none) and the
// title of its page.
struct InputControls {
    MotorInput input;
    int label, edit, unit, page;
};

// InputText searches this table to name, for a refused model value, the inputs it was computed
// from. A unit of 0 adds no unit text after the value.
constexpr InputControls kInputControls[] = {
    {MotorInput::MotorCurrent, 10417, TAutoParDialog::kMotorCurrent, 10419, 13831},
    {MotorInput::MotorVoltage, 10420, TAutoParDialog::kMotorVoltage, 10422, 13831},
    {MotorInput::MotorFrequency, 10423, TAutoParDialog::kMotorFrequency, 10425, 13831},
    {MotorInput::MotorSpeed, 10426, TAutoParDialog::kMotorSpeed, 10428, 13831},
    {MotorInput::MotorPower, 10431, TAutoParDialog::kMotorPower, 10433, 13831},
    {MotorInput::CosPhi, 10437, TAutoParDialog::kCosPhi, 0, 13831},
    {MotorInput::EncoderLines, 10439, TAutoParDialog::kEncoderLines, 0, 13831},
    {MotorInput::Acceleration, 10444, TAutoParDialog::kAcceleration, 10446, 13832},
    {MotorInput::Deceleration, 10447, TAutoParDialog::kDeceleration, 10449, 13832},
    {MotorInput::BusAddress, 10450, TAutoParDialog::kBusAddress, 0, 13832},
    {MotorInput::DriveVoltage, 10406, TAutoParDialog::kRatedVoltage, 10407, 13830},
    {MotorInput::DriveCurrentScale, 10409, TAutoParDialog::kCurrentScale, 10410, 13830},
};

// The pointers refer into `m`, so a vector built from Motor() lets CheckEntry write an accepted
// entry straight into the dialog's motor data.
std::vector<EntryField> EntryFields(TMotorData& m) {
    return {
        {TAutoParDialog::kMotorCurrent, "Motor_Inenn", nullptr, &m.Motor_Inenn},
        {TAutoParDialog::kMotorVoltage, "Motor_Unenn", &m.Motor_Unenn, nullptr},
        {TAutoParDialog::kMotorFrequency, "Motor_Fnenn", &m.Motor_Fnenn, nullptr},
        {TAutoParDialog::kMotorSpeed, "Motor_Nnenn", &m.Motor_Nnenn, nullptr},
        {TAutoParDialog::kMotorPower, "Motor_Pnenn", nullptr, &m.Motor_Pnenn},
        {TAutoParDialog::kMotorTorque, "Motor_Mnenn", &m.Motor_Mnenn, nullptr},
        {TAutoParDialog::kCosPhi, "Motor_CosPhi", nullptr, &m.Motor_CosPhi},
        {TAutoParDialog::kEncoderLines, "Geber_Striche", &m.Geber_Striche, nullptr},
        {TAutoParDialog::kAcceleration, "Appli_tAcc", &m.Appli_tAcc, nullptr},
        {TAutoParDialog::kDeceleration, "Appli_tDec", &m.Appli_tDec, nullptr},
        {TAutoParDialog::kBusAddress, "Appli_BusAdr", &m.Appli_BusAdr, nullptr},
    };
}

// The text field `id` shows for the motor data `m` and the drive's ratings; nothing for a
// control that is no such field.
std::optional<std::string> ShownValue(int id, const TMotorData& m, const DriveSession& drive,
                                      TSprache& language) {
    using Dialog = TAutoParDialog;
    const auto number = [](int value) { return std::to_string(value); };
    // Values below 1, such as the -1 for an unread drive word, show the none text. For example,
    // CurrentScale = -1 shows that text and 3 shows "3".
    const auto orNone = [&](int value) {
        return value < 1 ? language.Text(kNoneText) : std::to_string(value);
    };
    switch (id) {
        case Dialog::kModel:
            return "QLT " + number(drive.ModelNumber);
        case Dialog::kRatedVoltage:
            return number(drive.DriveVoltage);
        case Dialog::kCurrentScale:
            return orNone(m.CurrentScale);
        case Dialog::kEncoderReference:
            return orNone(m.EncoderReference);
        case Dialog::kRatedCurrent:
            // A rated current of 0 or less means none was looked up, and shows the none text
            // instead of "0.000".
            return drive.RatedCurrent <= 0.0f ? language.Text(kNoneText)
                                              : Printed("%.3f", drive.RatedCurrent);
        case Dialog::kMotorCurrent:
            return Printed("%5.3f", m.Motor_Inenn);
        case Dialog::kMotorVoltage:
            return number(m.Motor_Unenn);
        case Dialog::kMotorFrequency:
            return number(m.Motor_Fnenn);
        case Dialog::kMotorSpeed:
            return number(m.Motor_Nnenn);
        case Dialog::kPoles:
            // An odd pole count, as an integer division in CheckEntry can give, shows the odd text
            // instead of the number.
            return m.Motor_Pole % 2 == 0 ? number(m.Motor_Pole) : language.Text(kOddText);
        case Dialog::kMotorPower:
            return Printed("%5.3f", m.Motor_Pnenn);
        case Dialog::kMotorTorque:
            return number(m.Motor_Mnenn);
        case Dialog::kCosPhi:
            return Printed("%5.3f", m.Motor_CosPhi);
        case Dialog::kEncoderLines:
            return number(m.Geber_Striche);
        case Dialog::kAcceleration:
            return number(m.Appli_tAcc);
        case Dialog::kDeceleration:
            return number(m.Appli_tDec);
        case Dialog::kBusAddress:
            return number(m.Appli_BusAdr);
        default:
            return std::nullopt;
    }
}

}  // namespace

TAutoParDialog::TAutoParDialog(ui::TForm* parent, TSprache& language, TSystemSettings& settings,
                               bool forParameterFile, TQLT* drive, int templateId)
    : ui::TDialog(parent, LanguageDialog(language, templateId)),
      language_(language),
      settings_(settings),
      forParameterFile_(forParameterFile),
      drive_(drive) {
    // Ids 1 and 2 are the dialog's default and cancel commands. Binding 2 as well as kCancel makes
    // both close with result 2.
    Commands().Bind(kWrite, [this] { WriteMotorDataToDrive(); });
    Commands().Bind(kCancel, [this] { CloseWindow(2); });
    Commands().Bind(2, [this] { CloseWindow(2); });
    Commands().Bind(1, [] {});  // Enter does not close the dialog
    Commands().Bind(kHelp, [this] {
        language_.Services().ShowHelp(settings_.Profile.HelpPath, rt::HelpCommand::Context,
                                      kHelpContext);
    });
    // Each choice writes its value into the motor data as it is clicked; ShowChoices sets the
    // radios back from the same fields.
    const std::pair<int, std::function<void()>> radios[] = {
        {kNewMotor, [this] { Motor().Motor_Neu = 1; }},
        {kOldMotor, [this] { Motor().Motor_Neu = 0; }},
        {kMode2, [this] { Motor().Appli_DialogModus = 2; }},
        {kMode3, [this] { Motor().Appli_DialogModus = 3; }},
        {kMode5, [this] { Motor().Appli_DialogModus = 5; }},
        {kAnalog, [this] { Motor().Appli_Analog = 1; }},
        {kDigital, [this] { Motor().Appli_Analog = 0; }},
        {kExternalReference, [this] { Motor().Appli_ExRefPunkt = 1; }},
        {kNoExternalReference, [this] { Motor().Appli_ExRefPunkt = 0; }},
    };
    for (const auto& [id, action] : radios)
        if (auto* radio = ItemAs<ui::TRadioButton>(id))
            radio->OnClick = action;
    // Checking on exit, not on each keystroke, lets a user type through partial text such as "1."
    // before the value is judged.
    for (const EntryField& field : EntryFields(Motor()))
        if (auto* edit = Item(field.id))
            edit->OnExit = [this, id = field.id] { CheckEntry(id); };
    if (auto* tabs = ItemAs<ui::TTabControl>(kTabs))
        tabs->OnChange = [this, tabs] { ShowTabPage(tabs->TabIndex()); };
    if (auto* combo = ItemAs<ui::TComboBox>(kRatedCurrentCode))
        combo->OnChange = [this] { SelectRatedCurrent(); };
    // The motor command file is run through the same command-file machinery as elsewhere, with
    // this dialog as parent and the given progress dialog. The services callback reads drive_ at
    // each call. With no drive the run counts as failed.
    RunMotorCommandFile = [this](TFortschrittDialog& progress) {
        if (!drive_)
            return RunFailure::Failed;
        const std::string path = settings_.Profile.SystemDir.Value() + "/ASYNEU.KOM";
        return RunCommandFile(*drive_, this, 9, path, false, &progress,
                              ProgramCommandFileServices(settings_, [this] { return drive_; }));
    };
}

TAutoParDialog::~TAutoParDialog() {
    // The help session is closed so that help opened from this dialog does not outlive it.
    language_.Services().ShowHelp(settings_.Profile.HelpPath, rt::HelpCommand::Quit, 0);
}

void TAutoParDialog::SetupWindow() {
    // Closing help first ends any help session still open before this dialog starts its own.
    language_.Services().ShowHelp(settings_.Profile.HelpPath, rt::HelpCommand::Quit, 0);
    // The tab titles must exist before ShowTabPage(0), and the stored defaults and rated-current
    // data must be read before the fields are filled.
    SetUpTabs();
    ShowTabPage(0);
    const std::vector<txt::Refusal> refusedDefaults = ReadMotorDefaults(settings_);
    LookUpRatedCurrent(settings_);
    FillRatedCurrentCodes();
    ShowChoices();
    // The drive words are read into the motor data before the model is computed, so the first
    // results already include them.
    ReadDriveWords();
    ComputeMotorModel();
    UpdateValues(0);
    // Refused defaults are reported only after all fields show values, so the warning appears over
    // a filled dialog.
    if (!refusedDefaults.empty())
        ShowRefusedDefaults(refusedDefaults);
}

void TAutoParDialog::SetUpTabs() {
    auto* tabs = ItemAs<ui::TTabControl>(kTabs);
    if (!tabs)
        return;
    std::vector<std::string> titles = {language_.Text(13830), language_.Text(13831)};
    // A parameter file has three tabs, with the third title missing. ShowTabPage maps that file's
    // tab index 2 to the reduced page 4.
    if (!forParameterFile_)
        titles.push_back(language_.Text(13832));
    titles.push_back(language_.Text(13833));
    tabs->SetTabs(titles);
    tabs->SetTabIndex(0);
}

void TAutoParDialog::FillRatedCurrentCodes() {
    auto* combo = ItemAs<ui::TComboBox>(kRatedCurrentCode);
    if (!combo)
        return;
    const DriveSession& drive = settings_.Session;
    const std::string section = "QLT" + std::to_string(drive.ModelNumber);
    // The list text is cut to 79 characters before being split, so items past that length are
    // never offered.
    const std::vector<std::string> items =
        SeparatedItems(os::ReadProfileString(settings_.Profile.DataFilePath, section, "Stroeme", "")
                           .substr(0, 79));
    combo->SetItems(items);
    int chosen = -1;
    // The first item whose leading number equals the session's code is selected. A code of 0 or
    // less, or no match, leaves nothing selected (index -1).
    for (std::size_t i = 0; i < items.size() && drive.RatedCurrentCode > 0; ++i)
        if (std::atoi(items[i].c_str()) == drive.RatedCurrentCode) {
            chosen = static_cast<int>(i);
            break;
        }
    combo->SetItemIndex(chosen);
}

void TAutoParDialog::ShowChoices() {
    const TMotorData& m = Motor();
    SetRadio({kOldMotor, kNewMotor}, m.Motor_Neu ? kNewMotor : kOldMotor);
    // Any mode other than 2, 3 or 5 passes 0, which matches no id in the group, so all three
    // radios are cleared.
    SetRadio({kMode2, kMode3, kMode5}, m.Appli_DialogModus == 2   ? kMode2
                                       : m.Appli_DialogModus == 3 ? kMode3
                                       : m.Appli_DialogModus == 5 ? kMode5
                                                                  : 0);
    SetRadio({kAnalog, kDigital}, m.Appli_Analog ? kAnalog : kDigital);
    SetRadio({kNoExternalReference, kExternalReference},
             m.Appli_ExRefPunkt ? kExternalReference : kNoExternalReference);
}

void TAutoParDialog::ReadDriveWords() {
    TMotorData& m = Motor();
    // For the drive, each read that fails stores -1. With no drive connected, all three words are
    // -1. A parameter file keeps its other words and gets a fixed encoder reference of 65536.
    if (!forParameterFile_ && drive_) {
        drive_->PrepareTransfer(nullptr);
        int value = 0;
        m.DriveWord7A = drive_->ReadWord(0x7A, &value) >= 0 ? value : -1;
        m.CurrentScale = drive_->ReadWord(0x60, &value) >= 0 ? value : -1;
        m.EncoderReference = drive_->ReadLong(0x66, &value) >= 0 ? value : -1;
    } else if (!forParameterFile_) {
        m.DriveWord7A = m.CurrentScale = m.EncoderReference = -1;
    } else {
        m.EncoderReference = 65536;
    }
    // These three factors are set in every case, whichever branch ran above.
    m.LinesPerTurnFactor = 64;
    m.RatioNumeratorFactor = 1;
    m.RatioDenominator = 75000;
}

void TAutoParDialog::ShowRefusedDefaults(const std::vector<txt::Refusal>& refused) {
    std::vector<std::string> named;
    // The reasons are joined with "; " into a single warning that also names the settings file
    // they came from.
    for (const txt::Refusal& refusal : refused)
        named.push_back(refusal.reason);
    language_.NumberedMessageBox(
        kWarningCaption, 305,
        language_.Format(13265, {settings_.Profile.IniPath.Get(), JoinedList(named, "; ")}),
        rt::MB_OK | rt::MB_ICONEXCLAMATION);
}

// Every id in the group is set, so passing an id outside the group clears them all.
void TAutoParDialog::SetRadio(std::initializer_list<int> group, int checked) {
    for (int id : group)
        SetChecked(id, id == checked);
}

void TAutoParDialog::ShowRange(int from, int to, bool on) {
    // The range is inclusive at both ends and skips ids with no control, so the ranges can span
    // gaps in the template.
    for (int id = from; id <= to; ++id)
        if (auto* control = Item(id)) {
            control->SetVisible(on);
            control->SetEnabled(on);
        }
}

void TAutoParDialog::ShowTabPage(int page) {
    // Page 4 is the parameter file's last tab. It hides all four ranges and then shows only the
    // listed controls from the results range.
    if (forParameterFile_ && page == 2)
        page = 4;
    ShowRange(10402, 10416, page == 0);
    ShowRange(10417, 10443, page == 1);
    ShowRange(10444, 10461, page == 2);
    ShowRange(10462, 10545, page == 3);
    if (page == 4)
        for (int id : {10462, 10463, 10464, 10465, 10466, 10467, 10524, 10525, 10534, 10535})
            ShowRange(id, id, true);
    // These three controls stay disabled on every page, including after a range above has just
    // enabled them.
    for (int id : {10434, 10435, 10436})
        if (auto* control = Item(id))
            control->SetEnabled(false);
    // The new/old motor choice and control 10441 are hidden for the drive whatever page is shown,
    // after ShowRange may have shown them.
    if (!forParameterFile_)
        for (int id : {10441, kOldMotor, kNewMotor})
            if (auto* control = Item(id)) {
                control->SetEnabled(false);
                control->Hide();
            }
}

void TAutoParDialog::UpdateValues(int id) {
    // Id 0 refreshes every field, one id at a time, through the same dispatch as a single refresh.
    if (id == 0) {
        for (int each : {kMotorCurrent, kMotorVoltage, kMotorFrequency, kMotorSpeed, kCosPhi,
                         kMotorPower, kMotorTorque, kEncoderLines, kPoles, kModel,
                         kRatedCurrentCode, kRatedVoltage, kCurrentScale, kEncoderReference,
                         kRatedCurrent, kAcceleration, kDeceleration, kBusAddress, kResults})
            UpdateValues(each);
        return;
    }
    if (id == kResults)
        ShowResults();
    else if (id == kRatedCurrentCode)
        ShowRatedCurrentCode();
    else if (const std::optional<std::string> text =
                 ShownValue(id, Motor(), settings_.Session, language_))
        SetItemText(id, *text);
}

void TAutoParDialog::ShowResults() {
    const TMotorData& m = Motor();
    // The 32 ParamF values go to every second id from kResults. The ten further values go to every
    // second id from 10527 up to 10545.
    for (int i = 0; i < 32; ++i)
        SetItemText(kResults + 2 * i, std::to_string(m.ParamF[static_cast<std::size_t>(i)]));
    const int rest[] = {m.ParamY0, m.ParamY1, m.ParamI,  m.ParamK,         m.ParamT,
                        m.WordE60, m.WordE62, m.WordE64, m.WordE66Encoder, m.WordE66Current};
    for (std::size_t i = 0; i < std::size(rest); ++i)
        SetItemText(10527 + 2 * static_cast<int>(i), std::to_string(rest[i]));
}

void TAutoParDialog::ShowRatedCurrentCode() {
    auto* combo = ItemAs<ui::TComboBox>(kRatedCurrentCode);
    if (!combo)
        return;
    const std::string none = language_.Text(kNoneText);
    const int code = settings_.Session.RatedCurrentCode;
    const std::string text = code < 1 ? none : std::to_string(code);
    // If the code is set and the none entry is at a position above 0, that entry is removed and
    // the selection index is shifted to match. For example, items {"12","none","15"} with
    // selection 2 become {"12","15"} with selection 1.
    const int noneAt = combo->IndexOf(none);
    if (code >= 1 && noneAt > 0) {
        std::vector<std::string> items = combo->Items();
        items.erase(items.begin() + noneAt);
        const int selected = combo->ItemIndex();
        combo->SetItems(items);
        combo->SetItemIndex(selected > noneAt ? selected - 1 : selected);
    }
    // A shown text missing from the list is appended and selected, so the combo always displays
    // the session's code or the none text.
    if (combo->IndexOf(text) < 0) {
        combo->AddItem(text);
        combo->SetItemIndex(combo->Count() - 1);
    }
}

txt::Refusable<int> TAutoParDialog::TypedWhole(int id, const char* key) const {
    const MotorInputRange range = MotorInputRangeOf(key);
    // Only the leading integer of the first 39 characters is read. Both range ends are inclusive,
    // and a refusal carries no message.
    const txt::Refusable<int> value = LeadingInt(ItemText(id).substr(0, 39));
    if (!value || *value < range.low || *value > range.high)
        return kEntryRefused;
    return value;
}

txt::Refusable<float> TAutoParDialog::TypedReal(int id, const char* key) const {
    const MotorInputRange range = MotorInputRangeOf(key);
    // The text is normalised before scanning, and sscanf reads only the first float; anything
    // trailing is ignored.
    std::string text = ItemText(id).substr(0, 39);
    NormaliseNumberText(text);
    float value = 0.0f;
    // Written so that "nan" (which %f reads) is refused like any value outside the range.
    if (std::sscanf(text.c_str(), "%f", &value) != 1 ||
        !(value >= range.low && value <= range.high))
        return kEntryRefused;
    return value;
}

void TAutoParDialog::CheckEntry(int id) {
    // The rated voltage belongs to the session, not the motor data, so it is checked against its
    // own key and stored through TakeDriveVoltage.
    if (id == kRatedVoltage) {
        const txt::Refusable<int> value = TypedWhole(id, kRatedVoltageKey);
        if (!value)
            UpdateValues(id);
        // An unchanged value returns without storing or redisplaying, so re-leaving a field does
        // not touch the session.
        if (!value || *value == settings_.Session.DriveVoltage)
            return;
        settings_.Session.TakeDriveVoltage(*value);
        UpdateValues(id);
        return;
    }
    for (const EntryField& field : EntryFields(Motor())) {
        if (field.id != id)
            continue;
        // A refused text gives way to the value kept, so that the page shows what the model is
        // computed from and what a write sends.
        if (field.real) {
            const txt::Refusable<float> value = TypedReal(id, field.key);
            if (!value)
                UpdateValues(id);
            // An equal value returns early without redisplay, so the typed text stays as written,
            // for example "50.0" for a stored 50.
            if (!value || *value == *field.real)
                return;
            *field.real = *value;
        } else {
            const txt::Refusable<int> value = TypedWhole(id, field.key);
            if (!value)
                UpdateValues(id);
            if (!value || *value == *field.whole)
                return;
            *field.whole = *value;
        }
        // The accepted value is shown again in the dialog's own format, for example a current
        // typed as "2.5" becomes "2.500".
        UpdateValues(id);
        // The pole count follows as frequency × 120 / speed in integer division. For example, 50
        // Hz and 1450 rpm give 6000 / 1450 = 4. A speed of 0 keeps the old pole count.
        if (id == kMotorFrequency || id == kMotorSpeed) {
            TMotorData& m = Motor();
            if (m.Motor_Nnenn != 0)
                m.Motor_Pole = m.Motor_Fnenn * 120 / m.Motor_Nnenn;
            UpdateValues(kPoles);
        }
        return;
    }
}

void TAutoParDialog::SelectRatedCurrent() {
    const auto* combo = ItemAs<ui::TComboBox>(kRatedCurrentCode);
    if (!combo || combo->ItemIndex() < 0)
        return;
    const std::string text = combo->Item(combo->ItemIndex());
    // A text without a leading number leaves the session's code as it was, but the entry is still
    // read from the same text below.
    if (const txt::Refusable<int> code = LeadingInt(text))
        settings_.Session.TakeRatedCurrentCode(*code);
    ReadRatedCurrentEntry(settings_, text);
    // The code, the current scale and the rated current all depend on the chosen entry, so all
    // three are redisplayed.
    UpdateValues(kRatedCurrentCode);
    UpdateValues(kCurrentScale);
    UpdateValues(kRatedCurrent);
}

int TAutoParDialog::ComputeMotorModel() {
    // A result of 0 means the model was computed. Only then are the results fields refreshed; any
    // other value is returned to the caller for its message.
    const int result = korvane::ComputeMotorModel(Motor(), settings_.Session, forParameterFile_);
    if (result == 0)
        UpdateValues(kResults);
    return result;
}

void TAutoParDialog::SaveMotorDefaults() {
    const os::ProfileSave save = korvane::SaveMotorDefaults(settings_);
    // The reason is appended only when the save reports an error; otherwise just the general
    // failure text is shown.
    if (!save)
        language_.NumberedMessageBox(
            kErrorCaption, 303,
            language_.Text(13216) +
                (save.error
                     ? " " + language_.Format(13016, {settings_.Profile.IniPath, save.Reason()})
                     : std::string()),
            rt::MB_OK | rt::MB_ICONSTOP);
}

std::string TAutoParDialog::InputText(MotorInput input) {
    // Drive word 7A has no edit on the dialog, so it is named through its own formatted text.
    if (input == MotorInput::DriveWord7A)
        return language_.Format(13263, {std::to_string(Motor().DriveWord7A)});
    for (const InputControls& controls : kInputControls) {
        if (controls.input != input)
            continue;
        // The edit shows the value the model was computed from, not a refused text typed after.
        UpdateValues(controls.edit);
        std::string label = ItemText(controls.label);
        // Trailing colons and spaces are cut from the label. For example, "Motor current: "
        // becomes "Motor current", so the text reads "Motor current (page) = 2.500 A".
        while (!label.empty() && (label.back() == ':' || label.back() == ' '))
            label.pop_back();
        std::string text =
            label + " (" + language_.Text(controls.page) + ") = " + ItemText(controls.edit);
        if (const std::string unit = controls.unit ? ItemText(controls.unit) : ""; !unit.empty())
            text += " " + unit;
        return text;
    }
    // An input that is neither word 7A nor in kInputControls yields an empty string in the list of
    // inputs.
    return {};
}

void TAutoParDialog::ShowRefusedValue(const std::vector<MotorModelValue>& values,
                                      const txt::Refusal& refusal) {
    const int refusedText = forParameterFile_ ? 13264 : 13243;
    const MotorModelValue* value = RefusedMotorValue(values, refusal);
    // When the refusal matches no model value, only its reason is shown, inside the text chosen
    // for the drive or the parameter file.
    if (!value) {
        language_.NumberedMessageBox(kErrorCaption, 304,
                                     language_.Format(refusedText, {refusal.reason}),
                                     rt::MB_OK | rt::MB_ICONSTOP);
        return;
    }
    const std::string number = std::to_string(value->value);
    // A value beyond the field's reach is shown with the allowed range of plus or minus
    // kLargestSentMagnitude. Any other refusal is shown with just the number and name.
    std::string text =
        refusal.kind == txt::RefusalKind::BeyondTheField
            ? language_.Format(
                  13242, {number, value->name, std::to_string(-TextExchange::kLargestSentMagnitude),
                          std::to_string(TextExchange::kLargestSentMagnitude)})
            : language_.Format(13262, {number, value->name});
    // The inputs the value was computed from are listed, each with its page and shown value, so
    // the user knows which entries to change.
    if (!value->inputs.empty()) {
        std::vector<std::string> inputs;
        for (const MotorInput input : value->inputs)
            inputs.push_back(InputText(input));
        text += "\n" + language_.Format(13255, {value->name, JoinedList(inputs, "; ")});
    }
    text += "\n" + language_.Format(refusedText, {value->name});
    language_.NumberedMessageBox(kErrorCaption, 304, text, rt::MB_OK | rt::MB_ICONSTOP);
}

void TAutoParDialog::WriteMotorDataToDrive() {
    // The model is computed again here, so a write always uses the entries as they stand, even if
    // no field has lost focus.
    const int model = ComputeMotorModel();
    if (model != 0) {
        language_.NumberedMessageBox(kErrorCaption, 302, language_.CommErrorText(model),
                                     rt::MB_OK | rt::MB_ICONSTOP);
        return;
    }
    const bool toDrive = !forParameterFile_ && drive_;
    // The check is skipped only with no drive and no parameter file. In that case the defaults are
    // saved and the dialog stays open.
    if ((toDrive || forParameterFile_) && !CheckValuesToWrite())
        return;
    SaveMotorDefaults();
    if (!toDrive) {
        // A parameter file ends here with result 1 after the defaults are saved; nothing is sent.
        if (forParameterFile_)
            CloseWindow(1);
        return;
    }
    TFortschrittDialog progress(this, kProgressDialog, language_);
    progress.Create();
    progress.SetCaption(13829);
    progress.SetText(13203);
    // The write calls back to run the motor command file. An unset RunMotorCommandFile counts as
    // success, and only a NotFailed run lets the write go on.
    const txt::Refusable<MotorWriteOutcome> written =
        WriteMotorModel(*drive_, Motor(), &progress, [this, &progress] {
            return !RunMotorCommandFile || RunMotorCommandFile(progress) == RunFailure::NotFailed;
        });
    progress.Hide();
    if (!written) {
        // A refusal during the write is reported against the full model values, even though
        // CheckValuesToWrite already passed.
        ShowRefusedValue(MotorModelValues(Motor()), written.Why());
        return;
    }
    TellWriteOutcome(*written);
}

bool TAutoParDialog::CheckValuesToWrite() {
    const std::vector<MotorModelValue> values =
        forParameterFile_ ? ParameterFileValues(Motor()) : MotorModelValues(Motor());
    if (const auto checked = CheckMotorModelValues(values); !checked) {
        ShowRefusedValue(values, checked.Why());
        return false;
    }
    return true;
}

void TAutoParDialog::TellWriteOutcome(const MotorWriteOutcome& outcome) {
    if (!outcome.prepared)
        return;  // Nothing was sent; the preparation reported its own failure. The dialog stays.
    // A failed command file closes the dialog with result 2, as does any count of failed transfers
    // below. Only a clean write closes with 1.
    if (outcome.commandFileFailed) {
        language_.NumberedMessageBox(kErrorCaption, 300, 13289, rt::MB_OK | rt::MB_ICONSTOP);
        CloseWindow(2);
        return;
    }
    if (outcome.failures > 0) {
        std::string text = language_.Format(13112, {static_cast<long long>(outcome.failures)});
        // Values the drive did not take are listed after the failure count. The count alone is
        // shown when the list is empty.
        if (!outcome.notTaken.empty())
            text += "\n" + language_.Format(13256, {JoinedList(outcome.notTaken, ", ")});
        language_.NumberedMessageBox(kErrorCaption, 300, text, rt::MB_OK | rt::MB_ICONSTOP);
        CloseWindow(2);
        return;
    }
    language_.NumberedMessageBox(kInformationCaption, 301, 13233,
                                 rt::MB_OK | rt::MB_ICONINFORMATION);
    CloseWindow(1);
}

}  // namespace korvane
