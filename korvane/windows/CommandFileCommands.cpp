/*
 * Handles the menu commands that run, load and export command files, and builds the services those
 * runs use. The constructor binds each command id in the application's command table, passing the
 * id through so one handler serves several commands. Each handler stops without a drive or when
 * the write guard refuses, then asks for a path, records it as the last command file and hands it,
 * with the drive and frame, to RunCommandFile, LoadCommandBuffer or ExportCommandFile.
 * ProgramCommandFileServices loads descriptions from a configuration file and looks up the drive
 * only when a parameter transfer runs.
 */
#include "korvane/windows/CommandFileCommands.h"

#include <algorithm>
#include <cctype>

#include "korvane/drive/CommandFiles.h"
#include "korvane/drive/ParameterTransfer.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TCfgInfo.h"
#include "korvane/drive/TQLT.h"
#include "korvane/drive/TSprache.h"
#include "korvane/windows/ApplicationCommands.h"

namespace korvane {

namespace {

constexpr int kCommandFileFilter = 13402, kParameterFileFilter = 13403;
// These are the answers of FileOperations::ApplyFilePolicy that the export loop acts on. Any other
// answer reopens the save dialog.
constexpr int kPolicyFree = 1, kPolicyCancelled = 2;

// Only a path longer than the suffix itself counts, so ".upd" alone gives false. "A.UPD" gives
// true because the last four characters are compared in lower case.
bool EndsWithUpd(const std::string& path) {
    if (path.size() <= 4)
        return false;
    std::string tail = path.substr(path.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == ".upd";
}

// kCmExportParameters and any id not listed fall to mode 14.
int ExportModeOf(int command) {
    switch (command) {
        case CommandFileCommands::kCmExportAll:
            return 45;
        case CommandFileCommands::kCmExportNoBlocks:
            return 15;
        case CommandFileCommands::kCmExportBlocks:
            return 1;
        default:
            return 14;
    }
}

}  // namespace

// kCmRunUpdate on "x.UPD" gives 25, while on "x.kom" it gives 17. kCmRunDirect always gives 25 and
// kCmRunVariables always gives 8.
std::uint16_t RunModeOf(int command, const std::string& path) {
    if (command == CommandFileCommands::kCmRunVariables)
        return 8;
    if (command == CommandFileCommands::kCmRunUpdate && !EndsWithUpd(path))
        return 17;
    return 25;
}

CommandFileCommands::CommandFileCommands(CsApplication& application, FileOperations files,
                                         CommandFileServices services)
    : application_(application), files_(std::move(files)), services_(std::move(services)) {
    ui::CommandTarget& commands = application_.Commands();
    // Each lambda captures its own id, so one handler tells the commands apart.
    for (int id : {kCmRunDirect, kCmRunVariables, kCmRunUpdate})
        commands.Bind(id, [this, id] { CmRunCommandFile(id); });
    commands.Bind(kCmLoadBuffer, [this] { CmLoadCommandBuffer(); });
    for (int id : {kCmExportAll, kCmExportNoBlocks, kCmExportBlocks, kCmExportParameters})
        commands.Bind(id, [this, id] { CmExportCommandFile(id); });
}

std::string CommandFileCommands::Text(int id) const {
    TSprache* language = application_.Language();
    return language ? language->Text(id) : std::string();
}

// The dialog is preset with LastCommandFile and KomDir. After OK, StoreFolder is given KomDir and
// the chosen file; Cancel changes neither.
std::string CommandFileCommands::ChooseCommandFile() {
    rt::FileDialogOptions options;
    options.defaultExt = "KOM;UPD";
    options.filter = Text(kCommandFileFilter);
    options.fileName = application_.Settings().Profile.LastCommandFile;
    options.initialDir = application_.Settings().Profile.KomDir;
    options.fileMustExist = true;
    if (!application_.Services().FileDialog(rt::FileDialogKind::Open, options))
        return {};
    StoreFolder(application_.Language(), application_.Settings(),
                application_.Settings().Profile.KomDir, options.fileName);
    return options.fileName;
}

void CommandFileCommands::CmRunCommandFile(int command) {
    if (!application_.Drive() || !CheckDriveWritable(application_))
        return;
    const std::string path = ChooseCommandFile();
    if (path.empty())
        return;
    // A direct run records its path before the preparation. The other runs record it only after a
    // preparation that did not fail.
    if (command == kCmRunDirect)
        application_.Settings().Profile.LastCommandFile.Choose(path);
    // The preparation is a 207x text exchange, which a 208x link does not carry: there the
    // parameter-set transfer proves the link by its own reads.
    if (application_.Settings().Session.DriveFamily == 1 &&
        application_.Drive()->PrepareTransfer(nullptr) < 0)
        return;
    if (command != kCmRunDirect)
        application_.Settings().Profile.LastCommandFile.Choose(path);
    RunCommandFile(*application_.Drive(), &application_.Frame(), RunModeOf(command, path), path,
                   false, nullptr, services_);
}

// The path is recorded before the transfer preparation. Unlike a run, the preparation is asked on
// every drive family.
void CommandFileCommands::CmLoadCommandBuffer() {
    if (!application_.Drive() || !CheckDriveWritable(application_))
        return;
    const std::string path = ChooseCommandFile();
    if (path.empty())
        return;
    application_.Settings().Profile.LastCommandFile.Choose(path);
    if (application_.Drive()->PrepareTransfer(nullptr) < 0)
        return;
    LoadCommandBuffer(*application_.Drive(), application_.Language(), &application_.Frame(), path);
}

void CommandFileCommands::CmExportCommandFile(int command) {
    if (!application_.Drive() || !CheckDriveWritable(application_))
        return;
    // On family 1 the parameter command writes a command file with mode 14 rather than a parameter
    // file.
    const bool parameterFile =
        command == kCmExportParameters && application_.Settings().Session.DriveFamily != 1;
    rt::FileDialogOptions options;
    options.fileName = application_.Settings().Profile.LastCommandFile;
    options.defaultExt = command == kCmExportAll ? "*.KOM" : parameterFile ? "PAR" : "KOM;UPD";
    options.filter = Text(parameterFile ? kParameterFileFilter : kCommandFileFilter);
    options.initialDir = parameterFile ? application_.Settings().Profile.ParDir
                                       : application_.Settings().Profile.KomDir;
    options.overwritePrompt = true;
    for (;;) {
        if (!application_.Services().FileDialog(rt::FileDialogKind::Save, options))
            return;
        // The last parameter is passed as true; only the free answer goes on to the export.
        const int answer = files_.ApplyFilePolicy(options.fileName, true);
        if (answer == kPolicyCancelled)
            return;
        if (answer == kPolicyFree)
            break;
    }
    const std::string& path = options.fileName;
    if (parameterFile)
        StoreFolder(application_.Language(), application_.Settings(),
                    application_.Settings().Profile.ParDir, path);
    else
        StoreFolder(application_.Language(), application_.Settings(),
                    application_.Settings().Profile.KomDir, path);
    // ExportAll records the path only after its export; the other exports record it before theirs.
    if (command != kCmExportAll)
        application_.Settings().Profile.LastCommandFile.Choose(path);
    ExportCommandFile(*application_.Drive(), &application_.Frame(), ExportModeOf(command), path,
                      services_);
    if (command == kCmExportAll)
        application_.Settings().Profile.LastCommandFile.Choose(path);
}

// The settings are held by reference and must outlive the services. A LoadCnf result other than 0
// yields no description.
CommandFileServices ProgramCommandFileServices(TSystemSettings& settings,
                                               std::function<TQLT*()> drive) {
    CommandFileServices services;
    services.loadDescription =
        [&settings](const std::string& path) -> std::optional<DescriptionTexts> {
        TCfgInfo description(settings);
        if (description.LoadCnf(path, true) != 0)
            return std::nullopt;
        DescriptionTexts texts;
        for (const CfgEntry& entry : description.entries) {
            texts.byName.emplace(entry.key, entry.text);
            texts.byAddress.emplace(entry.address, entry.text);  // the first entry's text stays
        }
        return texts;
    };
    services.saveDriveParameters = [drive](ui::TForm* parent, const std::string& path) {
        // An empty drive function and a null drive both give false, the same as a failed save.
        TQLT* current = drive ? drive() : nullptr;
        return current && SaveDriveParameters(*current, parent, path);
    };
    // The run reports true after a failure.
    services.writeParFileToDrive = [drive](ui::TForm* parent, const std::string& path) {
        TQLT* current = drive ? drive() : nullptr;
        // The result is true when there is no drive or when the write failed, and false only after
        // a successful write.
        return !current || !WriteParFileToDrive(*current, parent, path);
    };
    return services;
}

CommandFileServices ProgramCommandFileServices(CsApplication& application) {
    // The drive is asked of the application each time a transfer runs, not when the services are
    // built.
    return ProgramCommandFileServices(application.Settings(),
                                      [&application] { return application.Drive(); });
}

}  // namespace korvane
