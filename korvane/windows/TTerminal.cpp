/*
 * Provides a raw text terminal to a drive, together with its settings dialog. A timer polls the
 * drive for received text, unless the terminal has an owner flag, and shows that text in a Courier
 * memo. Typed lines are sent with a carriage return. A slider and a sign box form "o=" set-point
 * commands, and the start, run and stop buttons send "v", "a" and "e". TTermSettings edits a copy
 * of the terminal settings and writes it back, and to the settings file, only at OK; CmSettings
 * then reapplies the range, the timers and the baud rate. TTerminalChild hosts the terminal as an
 * MDI child.
 */
#include "korvane/windows/TTerminal.h"

#include <cstdio>

#include "korvane/core/TFortschrittDialog.h"
#include "korvane/drive/CommandFileParts.h"
#include "korvane/drive/DescriptionText.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TQLT.h"
#include "platform/os/ProfileFile.h"
#include "platform/runtime/EventLoop.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/runtime/UserInteraction.h"
#include "platform/text/TextFile.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/ValueControls.h"

namespace korvane {

namespace {

constexpr int kValueText = 13391;
constexpr int kTitleText = 13390;
// What a screen reader reads for the fields the template gives no label: the received text, the
// line to send and the slider's maximum.
constexpr int kOutputName = 13393;
constexpr int kInputName = 13394;
constexpr int kMaxName = 13395;
constexpr int kListFilter = 13405;
constexpr unsigned long kHelpContext = 10300;
constexpr std::size_t kInputLength = 99;
// At most this many bytes are fetched per poll; the buffer has one extra byte.
constexpr int kPollBuffer = 3000;
constexpr int kLineBuffer = 2048;
// Limits the CR-to-CRLF replacement on the text fetched just before a typed line is sent.
constexpr std::size_t kLineReplaceLimit = 256;
// Baud list entry i stands for (i+1)*9600, so the six entries run from 9600 to 57600.
constexpr int kBaudStep = 9600;
constexpr int kBaudItems = 6;
// The highest slider maximum that Commit accepts.
constexpr int kMaxLimit = 99999;
// The controls that follow the window's size, in the order of the recorded rectangles.
constexpr std::array<int, 11> kLaidOutIds = {
    TTerminal::kOutput,        TTerminal::kInput, TTerminal::kStop,     TTerminal::kRun,
    TTerminal::kSemicolon,     TTerminal::kStart, TTerminal::kMaxLabel, TTerminal::kSign,
    TTerminal::kSetpointLabel, TTerminal::kField, TTerminal::kSlider};

// Reads an integer from the [System] section of the given settings file.
int IniInt(const std::string& iniPath, const std::string& key, int fallback) {
    return os::ReadProfileInt(iniPath, "System", key, fallback);
}

}  // namespace

// ---- settings dialog ----

TTermSettings::TTermSettings(ui::TForm* parent, TerminalSettings* settings, TSprache& language,
                             const TSystemSettings& systemSettings, int templateId)
    : ui::TDialog(parent, LanguageDialog(language, templateId)),
      settings_(settings),
      language_(language),
      systemSettings_(systemSettings),
      copy_(*settings) {
    Commands().Bind(kOk, [this] { CmOk(); });
    Commands().Bind(kCancel, [this] { CloseWindow(2); });
    Commands().Bind(2, [this] { CloseWindow(2); });
    // Command 1 commits the three edits without closing the dialog.
    Commands().Bind(1, [this] { CmEnter(); });
    // Binds kUnused to a handler that does nothing.
    Commands().Bind(kUnused, [] {});
    // Each edit commits when focus leaves it, so a bad value is replaced by the kept one at once.
    if (auto* edit = Item(kMax))
        edit->OnExit = [this] { CommitMax(); };
    if (auto* edit = Item(kTimer))
        edit->OnExit = [this] { CommitTimer(); };
    if (auto* edit = Item(kSTimer))
        edit->OnExit = [this] { CommitSTimer(); };
    if (auto* box = ItemAs<ui::TCheckBox>(kEcho))
        box->OnClick = [this] { EchoClicked(); };
}

void TTermSettings::SetupWindow() {
    // The fields show copy_; the caller's settings stay untouched until CmOk.
    SetItemText(kMax, std::to_string(copy_.Max));
    SetItemText(kSTimer, std::to_string(copy_.STimer));
    SetItemText(kTimer, std::to_string(copy_.Timer));
    SetChecked(kEcho, copy_.Echo == 1);
    if (auto* baud = ItemAs<ui::TComboBox>(kBaud)) {
        baud->SetItems({"9600", "19200", "28800", "38400", "48000", "57600"});
        // Only a rate the list holds is selected: another one stays as it is at OK.
        const bool listed = copy_.Baud % kBaudStep == 0 && copy_.Baud / kBaudStep >= 1 &&
                            copy_.Baud / kBaudStep <= kBaudItems;
        baud->SetItemIndex(listed ? copy_.Baud / kBaudStep - 1 : -1);
        // The rate can only be changed when the drive family is not 0.
        baud->SetEnabled(systemSettings_.Session.DriveFamily != 0);
    }
}

void TTermSettings::Commit(int id, int& field) {
    // Reads at most 20 characters. "%d %c" matching exactly one field means one number with
    // nothing after it but spaces: "250" gives 250, while "250ms" matches two fields and is
    // rejected. A rejected or out-of-range value leaves the field as it was, and the edit shows it
    // again.
    const std::string text = ItemText(id).substr(0, 20);
    int value = 0;
    char rest = 0;
    // One number and nothing else; the maximum 1 to 99999, a timer at least 1 ms.
    const bool read = std::sscanf(text.c_str(), "%d %c", &value, &rest) == 1;
    const int upper = id == kMax ? kMaxLimit : 0x7FFFFFFF;
    if (read && value >= 1 && value <= upper)
        field = value;
    SetItemText(id, std::to_string(field));
}

void TTermSettings::CommitMax() {
    Commit(kMax, copy_.Max);
}

void TTermSettings::CommitTimer() {
    Commit(kTimer, copy_.Timer);
}

void TTermSettings::CommitSTimer() {
    Commit(kSTimer, copy_.STimer);
}

void TTermSettings::EchoClicked() {
    copy_.Echo = IsChecked(kEcho) ? 1 : 0;
}

void TTermSettings::CmEnter() {
    CommitMax();
    CommitTimer();
    CommitSTimer();
}

void TTermSettings::CmOk() {
    CmEnter();
    CloseWindow(1);
    // copy_.Baud never changes in this dialog; the rate comes from the list selection, or stays at
    // this kept value when nothing is selected.
    const int keptBaud = settings_->Baud;
    *settings_ = copy_;
    const std::string& ini = systemSettings_.Profile.IniPath;
    // Only Max, STimer, Timer and Echo go to the settings file. The baud rate is applied by
    // CmSettings to the drive and the session instead.
    ReportUnsavedSettings(
        &language_, ini,
        os::WriteProfileStrings(ini, {{"System", "Terminal.Max", std::to_string(copy_.Max)},
                                      {"System", "Terminal.STimer", std::to_string(copy_.STimer)},
                                      {"System", "Terminal.Timer", std::to_string(copy_.Timer)},
                                      {"System", "Terminal.Echo", copy_.Echo == 1 ? "1" : "0"}}));
    const auto* baud = ItemAs<ui::TComboBox>(kBaud);
    // Index 2 gives (2+1) × 9600 = 28800.
    settings_->Baud =
        baud && baud->ItemIndex() >= 0 ? (baud->ItemIndex() + 1) * kBaudStep : keptBaud;
}

// ---- terminal ----

TTerminal::TTerminal(ui::TForm* parent, TSprache& language, TSystemSettings& systemSettings,
                     TQLT* drive, std::uint8_t* ownerOpenFlag, ui::TForm* mdiParent, int templateId)
    : ui::TDialog(parent, LanguageDialog(language, templateId), mdiParent),
      language_(language),
      systemSettings_(systemSettings),
      drive_(drive),
      ownerOpenFlag_(ownerOpenFlag),
      layout_({kLaidOutIds.begin(), kLaidOutIds.end()}),
      setpointTimer_(nullptr, 1000, false),
      pollTimer_(nullptr, 1, false) {
    // The set-point timer is created disabled and starts only in CmSettings. The poll timer starts
    // in SetupWindow unless the terminal has an owner flag.
    setpointTimer_.OnTimer = [this] { SendSetpoint(false); };
    pollTimer_.OnTimer = [this] { PollReceived(); };
    Commands().Bind(1, [this] { SendLine(); });
    Commands().Bind(kSemicolon, [this] { Send(";"); });
    // Slider position Max means offset 0, so start and run reset the set point to zero.
    Commands().Bind(kStart, [this] {
        Send("v\r");
        if (auto* slider = Slider())
            slider->SetPosition(settings_.Max);
    });
    Commands().Bind(kStop, [this] {
        Send("e\r");
        // Forces the next set-point send even when the offset has not changed.
        forceSend_ = true;
    });
    Commands().Bind(kRun, [this] {
        Send("a\r");
        if (auto* slider = Slider())
            slider->SetPosition(settings_.Max);
    });
    Commands().Bind(kSign, [this] {
        // Toggling the sign can leave the offset unchanged, so the send is forced.
        forceSend_ = true;
        SendSetpoint(false);
    });
    Commands().Bind(kSave, [this] { CmSaveOutput(); });
    Commands().Bind(kClose, [this] { CmClose(); });
    Commands().Bind(kClear, [this] { CmClearOutput(); });
    Commands().Bind(kSettings, [this] { CmSettings(); });
    Commands().Bind(kHelp, [this] { CmHelp(); });
    // Commands 10328 and 10336 are bound to handlers that do nothing.
    Commands().Bind(10328, [] {});
    Commands().Bind(10336, [] {});
    // A click on the sign box runs the same handler as command kSign.
    if (auto* sign = ItemAs<ui::TCheckBox>(kSign))
        sign->OnClick = [this] { Command(kSign); };
    // Matches the 99-character cut in SendLine.
    if (auto* input = ItemAs<ui::TEdit>(kInput))
        input->SetMaxLength(static_cast<int>(kInputLength));
    OnResize = [this] { LayoutControls(); };
    OnClose = [this](ui::TCloseAction&) { EvClose(); };
    // The title is set only for the MDI child.
    if (mdiParent)
        SetCaption(language_.Text(kTitleText));
    NameFields();
}

// Every field is read by what it holds, never by the window's title: the set point and its
// slider (which reads the set point) by the label under the set point, the others by their names in
// the language.
void TTerminal::NameFields() {
    // The slider's positions count down from the set point: it is read as the set point.
    if (auto* slider = Slider())
        slider->SetReadReversed(true);
    // The label under the set point (kField) names both the set-point text and the slider.
    if (const ui::TControl* label = Item(kField)) {
        for (int id : {kSetpointLabel, kSlider})
            if (ui::TControl* field = Item(id))
                field->SetAccessibleLabel(label);
    }
    const std::pair<int, int> named[] = {
        {kOutput, kOutputName}, {kInput, kInputName}, {kMaxLabel, kMaxName}};
    for (const auto& [id, text] : named)
        if (ui::TControl* field = Item(id))
            field->SetAccessibleName(language_.Text(text));
}

TTerminal::~TTerminal() {
    // The poll timer is stopped only for a terminal without an owner flag, the only kind that
    // starts it.
    setpointTimer_.SetEnabled(false);
    if (!ownerOpenFlag_)
        pollTimer_.SetEnabled(false);
    language_.Services().ShowHelp(systemSettings_.Profile.HelpPath, rt::HelpCommand::Quit, 0);
}

ui::TTrackBar* TTerminal::Slider() const {
    return ItemAs<ui::TTrackBar>(kSlider);
}

void TTerminal::SetRuler() {
    if (auto* slider = Slider()) {
        slider->SetRange(0, settings_.Max);
        // Max 1000 gives a tick every 50 positions; a Max below 20 gives a frequency of 0.
        slider->SetTickFrequency(settings_.Max / 20);
    }
}

void TTerminal::SetupWindow() {
    // Each setup reloads the values from the settings file, with defaults of 1000, 1000, 1 and
    // Echo 0. Any Echo other than 1 counts as 0.
    settings_.Max = IniInt(systemSettings_.Profile.IniPath, "Terminal.Max", 1000);
    settings_.STimer = IniInt(systemSettings_.Profile.IniPath, "Terminal.STimer", 1000);
    settings_.Timer = IniInt(systemSettings_.Profile.IniPath, "Terminal.Timer", 1);
    settings_.Echo = IniInt(systemSettings_.Profile.IniPath, "Terminal.Echo", 0) == 1 ? 1 : 0;
    SetRuler();
    // Position Max is offset 0.
    if (auto* slider = Slider())
        slider->SetPosition(settings_.Max);
    SetChecked(kSign, false);
    layout_.Forget();
    forceSend_ = false;
    lastSentOffset_ = 0;
    // The first call only fills the set-point and maximum labels; nothing is sent.
    SendSetpoint(true);
    if (auto* output = ItemAs<ui::TMemo>(kOutput)) {
        output->SetText({});
        output->SetReadOnly(true);
        gfx::TFont font = output->Font();
        font.Name = "Courier New";
        font.Size = 10;  // 14 pixels high
        output->SetFont(font);
    }
    if (!ownerOpenFlag_) {
        // The poll interval is Timer milliseconds.
        pollTimer_.SetInterval(static_cast<unsigned>(settings_.Timer));
        pollTimer_.SetEnabled(true);
    }
}

void TTerminal::Send(const std::string& text) {
    // Without a drive, every send is dropped.
    if (drive_)
        drive_->SendRaw(text.data(), static_cast<int>(text.size()));
}

void TTerminal::SendSetpoint(bool initial) {
    const auto* slider = Slider();
    // Max 1000 with the slider at 750 gives offset 250 and the command "o= 00250\r"; with the sign
    // box checked it is "o=-00250\r".
    const int offset = settings_.Max - (slider ? slider->Position() : settings_.Max);
    const char sign = IsChecked(kSign) ? '-' : ' ';
    // A timer tick sends only when the offset has changed or a send was forced.
    if (!initial && offset == lastSentOffset_ && !forceSend_)
        return;
    char command[32];
    std::snprintf(command, sizeof command, "o=%c%05d\r", sign, offset);
    forceSend_ = false;
    lastSentOffset_ = offset;
    if (!initial)
        Send(command);
    SetItemText(kSetpointLabel, language_.Format(kValueText, {offset}));
    if (initial)
        SetItemText(kMaxLabel, language_.Format(kValueText, {settings_.Max}));
}

void TTerminal::Insert(std::string received, std::size_t limit) {
    // Turns each CR into CRLF so that the memo breaks lines; `limit` bounds the replacement.
    ReplaceText(received, limit, "\r", "\r\n");
    if (auto* output = ItemAs<ui::TMemo>(kOutput))
        output->Append(received);
}

void TTerminal::PollReceived() {
    if (!drive_)
        return;
    char buffer[kPollBuffer + 1];  // the fetch may end the text with a zero behind `size`
    const int length = drive_->FetchReceived(buffer, kPollBuffer).value;
    if (length <= 0)
        return;
    // Clears the memo once it holds more than kMaxOutput characters, before the new text is
    // appended, so the memo cannot grow without end.
    if (auto* output = ItemAs<ui::TMemo>(kOutput); output && output->Text().size() > kMaxOutput)
        output->SetText({});
    Insert(std::string(buffer, static_cast<std::size_t>(length)), kPollBuffer);
}

void TTerminal::SendLine() {
    std::string text = ItemText(kInput).substr(0, kInputLength);
    if (drive_) {
        char buffer[kLineBuffer + 1];
        // Pending received text is shown first, so it appears above the echo of the line being
        // sent.
        const int length = drive_->FetchReceived(buffer, kLineBuffer).value;
        if (length > 0)
            Insert(std::string(buffer, static_cast<std::size_t>(length)), kLineReplaceLimit);
    }
    // Caret notation in the typed text is converted before the CR is added; the line can hold up
    // to 99 characters plus one.
    ConvertCaretNotation(text, kInputLength + 1, true);
    text += '\r';
    Send(text);
    // The echo ends in "\r\n": the CR that was sent plus a LF.
    if (settings_.Echo == 1) {
        if (auto* output = ItemAs<ui::TMemo>(kOutput))
            output->Append(text + '\n');
    }
    SetItemText(kInput, {});
}

void TTerminal::CmSaveOutput() {
    rt::FileDialogOptions options;
    options.filter = language_.Text(kListFilter);
    options.initialDir = systemSettings_.Profile.LstDir;
    options.defaultExt = "LST";
    // An existing list is only replaced when the user agrees.
    options.overwritePrompt = true;
    if (!language_.Services().FileDialog(rt::FileDialogKind::Save, options))
        return;
    // The folder is stored before the file is written, even if the write then fails.
    StoreFolder(&language_, systemSettings_, systemSettings_.Profile.LstDir, options.fileName);
    const auto* output = ItemAs<ui::TMemo>(kOutput);
    // Without a memo, an empty file is written.
    if (!txt::WriteTextLines(options.fileName, output ? output->Lines() : ui::TStrings{}))
        language_.Services().MessageBox("Kann Datei nicht oeffnen", "Dateifehler",
                                        rt::MB_OK | rt::MB_ICONEXCLAMATION);
}

void TTerminal::CmClearOutput() {
    if (auto* output = ItemAs<ui::TMemo>(kOutput))
        output->SetText({});
}

void TTerminal::CmHelp() {
    rt::UserInteraction& services = language_.Services();
    services.ShowHelp(systemSettings_.Profile.HelpPath, rt::HelpCommand::Quit, 0);
    services.ShowHelp(systemSettings_.Profile.HelpPath, rt::HelpCommand::Context, kHelpContext);
}

void TTerminal::CmSettings() {
    // The dialog starts from the session's current link rate.
    settings_.Baud = systemSettings_.Session.LinkBaudRate;
    {
        TTermSettings dialog(this, &settings_, language_, systemSettings_);
        // The dialog is destroyed at the end of this block, before the new settings are applied.
        RunSettings(dialog);
    }
    SetRuler();
    if (auto* slider = Slider())
        slider->SetPosition(slider->Position());  // back within 0 to Max
    // The set-point timer starts here, with STimer milliseconds, after the first settings dialog.
    setpointTimer_.SetInterval(static_cast<unsigned>(settings_.STimer));
    setpointTimer_.SetEnabled(true);
    if (!ownerOpenFlag_) {
        pollTimer_.SetInterval(static_cast<unsigned>(settings_.Timer));
        pollTimer_.SetEnabled(true);
    }
    SetItemText(kMaxLabel, language_.Format(kValueText, {settings_.Max}));
    // Only a changed rate is applied: the drive first, then the session.
    if (settings_.Baud != systemSettings_.Session.LinkBaudRate) {
        if (drive_)
            drive_->SetDriveBaud(settings_.Baud);
        systemSettings_.Session.TakeLinkBaudRate(settings_.Baud);
    }
}

void TTerminal::LayoutControls() {
    // The window is assumed to be dW wider and dH taller. Then the output grows in both
    // directions, the input moves down and widens, the set-point label moves right and down by
    // half, the field moves right and down, the slider moves right and grows taller, and every
    // other control moves right. For example, with 40 more width and 20 more height, the set-point
    // label moves by (40, 10).
    layout_.Arrange(*this, [](int id, const gfx::TRect& r, int dW, int dH) {
        int x = r.Left, y = r.Top, w = r.Width(), h = r.Height();
        switch (id) {
            case kOutput:
                w += dW;
                h += dH;
                break;
            case kInput:
                y += dH;
                w += dW;
                break;
            case kSetpointLabel:
                x += dW;
                y += dH / 2;
                break;
            case kField:
                x += dW;
                y += dH;
                break;
            case kSlider:
                x += dW;
                h += dH;
                break;
            default:
                x += dW;
                break;
        }
        return gfx::TRect{x, y, x + w, y + h};
    });
}

void TTerminal::CmClose() {
    // As the window's own close box: the MDI child is given back to the client (which clears
    // TerminalOpen), an owned terminal clears its owner's byte.
    Close();
}

void TTerminal::EvClose() {
    // Clears the owner's open byte so the owner knows the terminal has closed.
    if (ownerOpenFlag_)
        *ownerOpenFlag_ = 0;
}

// ---- MDI child ----

TTerminalChild::TTerminalChild(ui::TForm& frame, TSprache& language,
                               TSystemSettings& systemSettings, TQLT* drive, CsMdiClient* client)
    : client_(client), terminal_(&frame, language, systemSettings, drive, nullptr, &frame) {
    // Replaces the terminal's own close handler, so EvClose is called here by hand.
    terminal_.OnClose = [this](ui::TCloseAction& action) {
        terminal_.EvClose();
        // The window frees itself when it closes.
        action = ui::TCloseAction::Free;
        // Given back after the close has returned: the window must not end inside it.
        if (client_ && rt::HasApplication())
            rt::Application().Post([client = client_, self = this] { client->Release(self); });
    };
    // The window is created at once, as a child of the frame.
    terminal_.Create();
}

TTerminalChild::~TTerminalChild() {
    // Clears the client's TerminalOpen when the child is destroyed, which happens after Release.
    if (client_)
        client_->State().TerminalOpen = 0;
}

}  // namespace korvane
