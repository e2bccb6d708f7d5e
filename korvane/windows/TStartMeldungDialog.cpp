/*
 * Runs the start dialog. SetupWindow reads the stored port, model and description from the
 * settings file, fills the model and port lists, and shows the picture, the versions and the last
 * update date; the full model list is built from the data file only when it drops down. Choosing a
 * model selects the drive family, which decides the port list and whether the interface driver is
 * checked. OK checks the description, port and model, sizes the buffer by family and stores the
 * choices. Each helper program closes the dialog with result 2 once it starts.
 */
#include "korvane/windows/TStartMeldungDialog.h"

#include <cstdio>
#include <filesystem>

#include "korvane/core/TFortschrittDialog.h"
#include "korvane/drive/SystemSettings.h"
#include "platform/gfx/BmpFile.h"
#include "platform/os/ProfileFile.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/runtime/UserInteraction.h"
#include "platform/text/Paths.h"
#include "platform/text/TextFile.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"
#include "qlt2082/Qlt2082Com.h"

namespace korvane {

namespace {

constexpr int kWarningCaption = 13000;
constexpr int kDescriptionRejected = 13001;
constexpr int kDriverMissing = 13011;
constexpr int kNoneText = 13950;
constexpr int kRejectedAtOk = 1900;
constexpr int kRejectedAtChoice = 1901;
constexpr std::size_t kFocusTextLength = 19;
constexpr unsigned long kHelpContext = 10180;
constexpr int kServerLineOld = 4;
constexpr int kServerLineNew = 5;

// Falls back to "." when the working folder cannot be read; it is the base for Update.ini and for
// the helper programs' folders.
std::string CurrentFolder() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::string(".") : folder.string();
}

}  // namespace

// Always answers 0. FillPortList therefore offers COM 1 and COM 2 for families other than 207x,
// and CheckInterfaceDriver asks nothing unless a caller passes class 5.
int GetOsClass() {
    return 0;
}

TStartMeldungDialog::TStartMeldungDialog(ui::TForm* parent, TSprache& language,
                                         TSystemSettings& settings, FileOperations files,
                                         int osClass, int templateId)
    : ui::TDialog(parent, LanguageDialog(language, templateId)),
      language_(language),
      settings_(settings),
      files_(std::move(files)),
      osClass_(osClass),
      picture_(this, "StartBitmap") {
    Commands().Bind(kOk, [this] { CmOk(); });
    // Command 1 goes through CmOk as well, so it closes the dialog only after the same checks as
    // the OK button.
    Commands().Bind(1, [this] { CmOk(); });
    // Cancel closes with result 2, the same result Start gives after a program has started.
    Commands().Bind(kCancel, [this] { CloseWindow(2); });
    Commands().Bind(kHelp, [this] { CmHelp(); });
    Commands().Bind(kChooseDescription, [this] { ChooseDescription(); });
    Commands().Bind(kUpdater, [this] { StartUpdater(); });
    Commands().Bind(kCompanion, [this] { StartCompanion(); });
    if (auto* model = ItemAs<ui::TComboBox>(kModel)) {
        // Until the list drops down it holds only the stored model or the "none" text, so the data
        // file is read only when needed.
        model->OnDropDown = [this] { FillModelList(); };
        model->OnChange = [this] { ModelChanged(); };
    }
    if (auto* port = ItemAs<ui::TComboBox>(kPort))
        port->OnChange = [this] { PortChanged(); };
    // Stays hidden unless SetupWindow can read the bitmap named in the settings file.
    picture_.SetVisible(false);
}

TStartMeldungDialog::~TStartMeldungDialog() {
    // Quits any help window that CmHelp opened, so none is left behind the dialog.
    language_.Services().ShowHelp(settings_.Profile.HelpPath, rt::HelpCommand::Quit, 0);
}

std::string TStartMeldungDialog::Ini(const std::string& key, const std::string& fallback) const {
    return os::ReadProfileString(settings_.Profile.IniPath, "System", key, fallback);
}

// Model 2070 with the focus entry "ABC" gives "QLT 2070/ABC"; with no entry it gives "QLT 2070".
// ModelChanged reads the number back through "QLT %d", so this prefix must stay as it is.
std::string TStartMeldungDialog::ModelText(int model) const {
    std::string focus = os::ReadProfileString(settings_.Profile.DataFilePath, "FocusTable",
                                              std::to_string(model), "");
    if (focus.size() > kFocusTextLength)
        focus.resize(kFocusTextLength);
    return "QLT " + std::to_string(model) + (focus.empty() ? "" : "/" + focus);
}

void TStartMeldungDialog::SetupWindow() {
    for (int id : {kDescription, kUpdateDate})
        if (auto* edit = ItemAs<ui::TEdit>(id))
            edit->SetReadOnly(true);
    // The picture's path is read whole; a missing or unreadable file shows no picture.
    if (auto bitmap = gfx::ReadBmpFile(Ini("Korvane.bmp", ""))) {
        // The picture is placed at a fixed origin and sized to the bitmap.
        picture_.SetBounds(kPictureX, kPictureY, bitmap->Width(), bitmap->Height());
        picture_.SetPicture(std::move(*bitmap));
        picture_.SetVisible(true);
    }
    // -1 marks a value that is missing from the file; FillPortList later turns any port the list
    // lacks into 0, Offline.
    portNumber_ = os::ReadProfileInt(settings_.Profile.IniPath, "System", "ComPort", -1);
    modelNumber_ = os::ReadProfileInt(settings_.Profile.IniPath, "System", "Umrichter", -1);
    auto* model = ItemAs<ui::TComboBox>(kModel);
    if (model)
        model->Clear();
    // Only a positive stored model counts. It selects the family before FillPortList runs, because
    // the family decides which ports are listed.
    if (modelNumber_ > 0) {
        if (model)
            model->AddItem(ModelText(modelNumber_));
        settings_.Session.SelectFamilyOf(modelNumber_);
        CheckInterfaceDriver();
    } else if (model) {
        model->AddItem(language_.Text(kNoneText));
    }
    FillPortList();
    if (model)
        model->SetItemIndex(0);
    // Clears any earlier session choice; only StoreStartChoices sets it again, at OK.
    settings_.Session.ClearChoice();
    // Either version text may be null, and a null one shows as empty.
    const char* program = language_.VersionText(13904);
    const std::string programText = program ? program : "";
    const char* library = language_.VersionText(13920);
    SetItemText(kVersion, programText + " " + (library ? library : ""));
    // The stored description as the run holds it (cut); one that cannot be opened counts as none.
    settings_.Profile.CnfPath.Load(settings_.Profile.IniPath);
    if (!txt::CanOpenForReading(settings_.Profile.CnfPath.Value()))
        settings_.Profile.CnfPath.Set("");
    ShowDescription();
    // Shows an empty date when Update.ini or its entry is missing.
    SetItemText(kUpdateDate, os::ReadProfileString(txt::JoinPath(CurrentFolder(), "Update.ini"),
                                                   "ValdrexUpdate", "LastUpdateDate", ""));
}

void TStartMeldungDialog::ShowDescription() {
    const std::string& description = settings_.Profile.CnfPath;
    SetItemText(kDescription, description.empty() ? language_.Text(kNoneText) : description);
}

void TStartMeldungDialog::FillModelList() {
    auto* model = ItemAs<ui::TComboBox>(kModel);
    if (!model)
        return;
    model->Clear();
    const std::string& data = settings_.Profile.DataFilePath;
    // The data file names Anzahl entries QLT0 to QLT(n-1). A missing count (-1) adds nothing, and
    // entries that are not positive are skipped.
    const int count = os::ReadProfileInt(data, "Umrichter", "Anzahl", -1);
    for (int i = 0; i < count; ++i) {
        const int number = os::ReadProfileInt(data, "Umrichter", "QLT" + std::to_string(i), -1);
        if (number > 0)
            model->AddItem(ModelText(number));
    }
    model->SetItemIndex(0);
}

void TStartMeldungDialog::ModelChanged() {
    const auto* model = ItemAs<ui::TComboBox>(kModel);
    int number = 0;
    // Any item without "QLT" and a number, such as the "none" text, leaves the model and family
    // unchanged.
    if (!model || std::sscanf(model->Text().c_str(), "QLT %d", &number) != 1)
        return;
    modelNumber_ = number;
    settings_.Session.SelectFamilyOf(number);
    FillPortList();
    CheckInterfaceDriver();
}

void TStartMeldungDialog::FillPortList() {
    auto* port = ItemAs<ui::TComboBox>(kPort);
    ui::TStrings items{"Offline"};
    // Family 1 (207x) gets COM 1 to COM 6. Other families get COM 1 and COM 2, except on the old
    // server line, where only Offline is listed.
    if (settings_.Session.DriveFamily == 1) {
        for (int i = 1; i <= 6; ++i)
            items.push_back("COM " + std::to_string(i));
    } else if (osClass_ != kServerLineOld) {
        items.push_back("COM 1");
        items.push_back("COM 2");
    }
    // A stored port of 5 after a switch to a family with the list Offline, COM 1, COM 2 (3 items)
    // is out of range, so it falls back to 0, Offline.
    if (portNumber_ < 0 || portNumber_ >= static_cast<int>(items.size()))
        portNumber_ = 0;
    if (port) {
        port->SetItems(items);
        port->SetItemIndex(portNumber_);
    }
}

void TStartMeldungDialog::PortChanged() {
    // The port number is the list index: 0 is Offline and n is COM n.
    if (const auto* port = ItemAs<ui::TComboBox>(kPort))
        portNumber_ = port->ItemIndex();
}

void TStartMeldungDialog::CheckInterfaceDriver() {
    // Only family 0 on the new server line needs the interface driver.
    if (settings_.Session.DriveFamily != 0 || osClass_ != kServerLineNew)
        return;
    CQlt2082Com* device = _GetQlt2082ComObject();
    int version = 0;
    // The driver counts as missing when no device object can be created or when the version query
    // returns a negative value. The object is deleted before any message box appears.
    const bool failed = !device || device->GetDriverVersion(&version) < 0;
    if (device)
        _DeleteQlt2082ComObject(device);
    if (!failed)
        return;
    const int answer = language_.Services().MessageBox(language_.Text(kDriverMissing), "Korvane",
                                                       rt::MB_YESNO | rt::MB_ICONEXCLAMATION);
    // Yes starts the setup program, which closes this dialog if the start succeeds.
    if (answer == rt::IDYES)
        StartDriverSetup();
}

void TStartMeldungDialog::ChooseDescription() {
    rt::FileDialogOptions options;
    const bool series207x = settings_.Session.DriveFamily == 1;
    // The family selects both the filter text and the extensions: 207x takes CNF and CFG, other
    // families only CFG.
    options.filter = language_.Text(series207x ? 13400 : 13401);
    options.defaultExt = series207x ? "CNF;CFG" : "CFG";
    options.initialDir = settings_.Profile.CnfDir;
    options.fileMustExist = true;
    if (!language_.Services().FileDialog(rt::FileDialogKind::Open, options))
        return;
    // A chosen file replaces the description only after CheckCnfFile accepts it. A rejected file
    // keeps the old description and shows message 1901.
    if (files_.CheckCnfFile(options.fileName)) {
        settings_.Profile.CnfPath.Set(options.fileName);
        ShowDescription();
    } else {
        language_.NumberedMessageBox(kWarningCaption, kRejectedAtChoice, kDescriptionRejected,
                                     rt::MB_OK | rt::MB_ICONEXCLAMATION);
    }
}

void TStartMeldungDialog::CmOk() {
    const bool described = files_.CheckCnfFile(settings_.Profile.CnfPath);
    // OK does nothing until the description, port and model are all valid. Only a rejected
    // description is explained, with message 1900; a missing model just leaves the dialog open.
    if (portNumber_ < 0 || !described || modelNumber_ <= 0) {
        if (!described)
            language_.NumberedMessageBox(kWarningCaption, kRejectedAtOk, kDescriptionRejected,
                                         rt::MB_OK | rt::MB_ICONEXCLAMATION);
        return;
    }
    if (settings_.Session.DriveFamily == 1) {
        // For 207x, the model's Bloecke entry "count;capacity" sizes the buffer. A missing entry,
        // or a field that does not parse, stays -1.
        files_.ApplyFilePolicy(settings_.Profile.CnfPath, false);
        const std::string blocks =
            os::ReadProfileString(settings_.Profile.DataFilePath,
                                  "QLT" + std::to_string(modelNumber_), "Bloecke", "-1;-1");
        int count = -1;
        int capacity = -1;
        std::sscanf(blocks.c_str(), "%d;%d", &count, &capacity);
        settings_.Buffer.SetSize(count, capacity);
    } else {
        // Other families lock the command files and set the buffer size to -1, -1.
        settings_.Profile.FilePolicyFlags.LockCommandFiles();
        settings_.Buffer.SetSize(-1, -1);
    }
    // The choices are stored before the dialog closes with result 1.
    StoreStartChoices();
    CloseWindow(1);
}

void TStartMeldungDialog::StoreStartChoices() {
    // The session takes the choice first. The settings file then gets the description's folder,
    // the port and the model in one write, whose result goes to ReportUnsavedSettings.
    settings_.Session.Choose(portNumber_, modelNumber_);
    SettingsProfile& profile = settings_.Profile;
    const std::vector<os::ProfileChange> choices = {
        SetFolder(profile.CnfDir, profile.CnfPath),
        {"System", "ComPort", std::to_string(portNumber_)},
        {"System", "Umrichter", std::to_string(modelNumber_)},
    };
    ReportUnsavedSettings(
        &language_, profile.IniPath,
        StoreUserSettings(&language_, profile.IniPath, DescriptionChanges(profile, choices)));
}

void TStartMeldungDialog::CmHelp() {
    rt::UserInteraction& services = language_.Services();
    // Any open help is quit before the dialog's context topic is shown.
    services.ShowHelp(settings_.Profile.HelpPath, rt::HelpCommand::Quit, 0);
    services.ShowHelp(settings_.Profile.HelpPath, rt::HelpCommand::Context, kHelpContext);
}

bool TStartMeldungDialog::Start(const std::string& program, const std::vector<std::string>& args,
                                const std::string& folder, const char* failure) {
    // If the start fails, an error box appears and the dialog stays open. If it succeeds, the
    // dialog closes as cancelled.
    if (!language_.Services().StartProgram(program, args, folder)) {
        language_.Services().MessageBox(failure, "Error", rt::MB_OK | rt::MB_ICONSTOP);
        return false;
    }
    CloseWindow(2);
    return true;
}

void TStartMeldungDialog::StartUpdater() {
    // Every value is one argument of its own: no value becomes part of a command line.
    Start(Ini("Trilvane", "Trilvane.exe"),
          {"/l", Ini("Sprache", "Englisch") + ".txt", CurrentFolder()}, {},
          "Unable to start Trilvane.exe");
}

void TStartMeldungDialog::StartDriverSetup() {
    // TreiberDir, .\Treiber by default, is taken relative to the working folder; setup.exe runs
    // with that folder as its working folder.
    const std::string folder = txt::JoinPath(CurrentFolder(), Ini("TreiberDir", ".\\Treiber"));
    Start(txt::JoinPath(folder, "setup.exe"), {}, folder, "Unable to start Setup.exe");
}

void TStartMeldungDialog::StartCompanion() {
    // Works like StartDriverSetup: Tessivo2Dir relative to the working folder, and the program
    // name comes from the settings file.
    const std::string folder = txt::JoinPath(CurrentFolder(), Ini("Tessivo2Dir", "Tessivo2"));
    Start(txt::JoinPath(folder, Ini("Tessivo2", "Tessivo2.exe")), {}, folder,
          "Unable to start Tessivo2.exe");
}

}  // namespace korvane
