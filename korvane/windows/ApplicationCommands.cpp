/*
 * Binds the main menu's own commands and their enablers in the constructor. Most handlers fetch
 * the language first and do nothing without one. The drive-reaching commands are enabled from the
 * current settings each time they are asked: series, online state and EditorFlag.
 * Configuration-file choice, browser choice and description pages read and write the settings
 * profile and report a failed save. Modal dialogs go through RunModal, so a test can answer them.
 */
#include "korvane/windows/ApplicationCommands.h"

#include "korvane/core/TFortschrittDialog.h"
#include "korvane/core/TSprachAuswahlDialog.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TQLT.h"
#include "korvane/drive/TSprache.h"
#include "korvane/windows/ParaEditorCommands.h"
#include "korvane/windows/TCfgEditorDialog.h"
#include "korvane/windows/TFSpeicher.h"
#include "platform/os/ProfileFile.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/runtime/UserInteraction.h"
#include "platform/text/Paths.h"
#include "platform/ui/Printers.h"

namespace korvane {

namespace {

constexpr int kWarningCaption = 13000;
constexpr int kErrorCaption = 13100;
constexpr int kProtected = 255;

bool Series207x(const TSystemSettings& settings) {
    return settings.Session.DriveFamily == 1;
}
bool OnLine(const TSystemSettings& settings) {
    return settings.Session.OfflineFlag == 0;
}
// True only when EditorFlag is exactly 1.
bool Free(const CsApplication& application) {
    return application.EditorFlag() == 1;
}

// The commands that reach the drive and when they are offered.
struct DriveCommand {
    int id;
    // With false, the command is also disabled whenever DriveFamily is not 1.
    bool anySeries;  // false: 207x only
};
constexpr DriveCommand kDriveCommands[] = {
    {10011, false}, {10012, true},  {10013, false}, {10014, false}, {10016, false},
    {10018, false}, {10019, false}, {10020, false}, {10021, true},  {10034, false},
};

}  // namespace

// The value starts at 0, so with no drive the check passes. Depending on ProbeLink, the word at
// 0x00F2 is read through one of two query forms. Only the exact value 255 refuses.
bool CheckDriveWritable(CsApplication& application) {
    int value = 0;
    if (TQLT* drive = application.Drive()) {
        if (drive->ProbeLink())
            drive->QueryAfterEquals("l[F2", &value);
        else
            drive->QueryNumber("l=00F2", &value);
    }
    if (value != kProtected)
        return true;
    TSprache* language = application.Language();
    // Without a language, the box still appears, with an empty text.
    const std::string text = language ? language->Text(13012) : std::string();
    application.Services().MessageBox(text, "Warnung", rt::MB_OK);
    return false;
}

// files_ is declared before commandFiles_ and descriptions_, so it has already been moved in when
// they are built from it.
ApplicationCommands::ApplicationCommands(CsApplication& application, FileOperations files)
    : application_(application),
      files_(std::move(files)),
      commandFiles_(application, files_, ProgramCommandFileServices(application)),
      descriptions_(application, files_) {
    ui::CommandTarget& commands = application_.Commands();
    for (const DriveCommand& command : kDriveCommands) {
        const bool anySeries = command.anySeries;
        const int id = command.id;
        // anySeries and id are copied into the enabler because the loop's variables end with the
        // loop. this is captured, so the enablers must not outlive this object.
        commands.BindEnabler(id, [this, anySeries, id](ui::TCommandEnabler& e) {
            const TSystemSettings& settings = application_.Settings();
            // Enabled only when all three hold: the series fits, the drive is online (OfflineFlag
            // 0) and EditorFlag is 1.
            bool on = (anySeries || Series207x(settings)) && OnLine(settings) && Free(application_);
            // Automatic parameterisation also needs a configuration that allows it.
            if (id == 10016)
                on = on && !settings.Profile.FilePolicyFlags.ConfigurationForbidsAutoPar();
            e.Enable(on);
        });
    }
    // Enabled on DriveFamily 1 alone, whatever the online state.
    commands.BindEnabler(
        10086, [this](ui::TCommandEnabler& e) { e.Enable(Series207x(application_.Settings())); });
    // The same empty-path check is made again in ShowDocument, which warns instead of opening.
    commands.BindEnabler(kCmDescriptionPage, [this](ui::TCommandEnabler& e) {
        e.Enable(!application_.Settings().Profile.CnfHtmlPath.Value().empty());
    });
    // These three pages are always disabled.
    for (int page : {10091, 10092, 10093})
        commands.BindEnabler(page, [](ui::TCommandEnabler& e) { e.Enable(false); });
    commands.Bind(kCmChooseCnfFile, [this] { ChooseCnfFile(); });
    commands.Bind(kCmFaultMemory, [this] { CmFaultMemory(); });
    commands.Bind(kCmChooseLanguage, [this] { CmChooseLanguage(); });
    commands.Bind(kCmDescriptionPage, [this] { ShowDocument(kCmDescriptionPage); });
    commands.Bind(kCmStartPage, [this] { ShowDocument(kCmStartPage); });
    commands.Bind(kCmAbout, [this] { CmAbout(); });
    commands.Bind(10016, [this] { CmAutoPar(application_); });
    // The description commands open their editor through OpenCfgEditor, so it runs with this
    // object's printer setup and RunModal.
    descriptions_.OpenEditor = [this](const std::string& cfgPath) { OpenCfgEditor(cfgPath); };
}

ApplicationCommands::~ApplicationCommands() = default;

void ApplicationCommands::ChooseCnfFile() {
    TSprache* language = application_.Language();
    if (!language)
        return;
    rt::FileDialogOptions options;
    // The filter text depends on the series. The dialog starts on the current file and folder and
    // writes the chosen path back into options.fileName.
    options.filter = language->Text(Series207x(application_.Settings()) ? 13400 : 13401);
    options.fileName = application_.Settings().Profile.CnfPath;
    options.initialDir = application_.Settings().Profile.CfgDir;
    options.fileMustExist = true;
    if (!application_.Services().FileDialog(rt::FileDialogKind::Open, options))
        return;
    SettingsProfile& profile = application_.Settings().Profile;
    // The folder change is computed from the chosen path and stored together with the description
    // changes in one save, whose failure is reported, not returned.
    const os::ProfileChange folder = SetFolder(profile.CnfDir, options.fileName);
    profile.CnfPath.Set(options.fileName);
    files_.ApplyFilePolicy(profile.CnfPath, false);
    ReportUnsavedSettings(
        language, profile.IniPath,
        StoreUserSettings(language, profile.IniPath, DescriptionChanges(profile, {folder})));
}

void ApplicationCommands::OpenCfgEditor(const std::string& cfgPath) {
    TSprache* language = application_.Language();
    if (!language)
        return;
    TCfgEditorDialog editor(&application_.Frame(), *language, application_.Settings(), cfgPath);
    // It points at the application's printer setup, so a printer chosen in the editor stays for
    // later editors.
    editor.printerSetup = &application_.PrinterSetup;
    editor.openPrinter = [](rt::PrintSetup& setup) { return ui::OpenPrinter(setup); };
    RunModal(editor);
}

void ApplicationCommands::CmFaultMemory() {
    TSprache* language = application_.Language();
    if (!language)
        return;
    // Each call opens another window. The vector keeps every one alive as long as this object
    // lives.
    faultMemoryWindows_.push_back(std::make_unique<TFSpeicher>(
        &application_.Frame(), *language, application_.Settings(), application_.Drive()));
    faultMemoryWindows_.back()->Create();
}

void ApplicationCommands::CmChooseLanguage() {
    TSprachAuswahlDialog dialog(&application_.Frame(), application_.Settings());
    // Only a dialog ending with 1 goes on to the notice and the close.
    if (RunModal(dialog) != 1)
        return;
    if (TSprache* language = application_.Language())
        language->NumberedMessageBox(kWarningCaption, 2613, 13009,
                                     rt::MB_OK | rt::MB_ICONEXCLAMATION);
    // The normal close: every window with unsaved changes still asks.
    application_.Frame().Close();
}

void ApplicationCommands::ShowDocument(int command) {
    rt::UserInteraction& services = application_.Services();
    if (command == kCmDescriptionPage &&
        application_.Settings().Profile.CnfHtmlPath.Value().empty()) {
        if (TSprache* language = application_.Language()) {
            // The file name without its last extension: "/cfg/abc.v2.cnf" gives "abc.v2". A name
            // without '.' stays whole, since find_last_of gives npos and substr takes everything.
            std::string name = txt::BaseName(application_.Settings().Profile.CnfPath.Value());
            name = name.substr(0, name.find_last_of('.'));
            language->NumberedMessageBox(kWarningCaption, 2614, language->Format(13010, {name}),
                                         rt::MB_OK | rt::MB_ICONEXCLAMATION);
        }
        return;
    }
    const std::string document = command == kCmDescriptionPage
                                     ? application_.Settings().Profile.CnfHtmlPath
                                     : application_.Settings().Profile.HtmlStartPage;
    const SettingsProfile& profile = application_.Settings().Profile;
    // A browser stored in the profile wins. Only when none is stored is a viewer searched for, and
    // it is then stored, so the search runs once.
    std::string browser = profile.Browser.Stored(profile.IniPath);
    if (browser.empty()) {
        const auto viewer = services.FindDocumentViewer(document);
        if (!viewer) {
            if (TSprache* language = application_.Language())
                language->NumberedMessageBox(kErrorCaption, 2616, 13103,
                                             rt::MB_OK | rt::MB_ICONSTOP);
            return;
        }
        browser = *viewer;
        // A failed save is reported, but the document is still opened.
        ReportUnsavedSettings(
            application_.Language(), profile.IniPath,
            os::WriteProfileStrings(profile.IniPath, {profile.Browser.ChangeTo(browser)}));
    }
    // The document is one argument of its own; no shell sees it.
    services.StartProgram(browser, {document}, txt::FolderOf(browser));
}

void ApplicationCommands::CmAbout() {
    TSprache* language = application_.Language();
    if (!language)
        return;
    ui::TDialog dialog(&application_.Frame(), LanguageDialog(*language, kAboutDialog));
    // Pairs of dialog control and version text. A missing text leaves the control empty.
    const std::pair<int, int> fields[] = {{10601, 13906}, {10602, 13902}, {10603, 13903},
                                          {10604, 13913}, {10605, 13912}, {10606, 13916}};
    for (const auto& [control, text] : fields) {
        const char* value = language->VersionText(text);
        dialog.SetItemText(control, value ? value : "");
    }
    RunModal(dialog);
}

}  // namespace korvane
