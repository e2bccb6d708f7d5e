#pragma once
// The menu commands that run, load and write command files, and on a 208x drive transfer the
// parameter set through a file: each asks the write guard first, then the file dialog.

#include <functional>

#include "korvane/core/CsApplication.h"
#include "korvane/drive/DescriptionTexts.h"
#include "korvane/windows/FileOperations.h"

namespace korvane {

class CommandFileCommands {
  public:
    static constexpr int kCmRunDirect = 10011, kCmRunVariables = 10012, kCmRunUpdate = 10013,
                         kCmLoadBuffer = 10014, kCmExportAll = 10018, kCmExportNoBlocks = 10019,
                         kCmExportBlocks = 10020, kCmExportParameters = 10021;

    // Binds the handlers into the application's response table (the enablers are bound with
    // the other drive commands).
    CommandFileCommands(CsApplication& application, FileOperations files,
                        CommandFileServices services);

    void CmRunCommandFile(int command);
    void CmLoadCommandBuffer();
    void CmExportCommandFile(int command);

  private:
    // The open dialog for a command file in KomDir; the chosen path, or empty on Cancel.
    std::string ChooseCommandFile();
    // Text `id` of the loaded language; empty without one.
    std::string Text(int id) const;

    CsApplication& application_;
    FileOperations files_;
    CommandFileServices services_;
};

// The execution mode of a run command; 10013 runs an update file (".upd", any case) as 25.
std::uint16_t RunModeOf(int command, const std::string& path);

// The services the command files use in the program: descriptions loaded with all their
// entries under `settings`, and the 208x fall-backs to the parameter-set transfers of the drive
// `drive` answers when they run (none: they fail).
CommandFileServices ProgramCommandFileServices(TSystemSettings& settings,
                                               std::function<TQLT*()> drive);
// The same for the application's settings record and its current drive.
CommandFileServices ProgramCommandFileServices(CsApplication& application);

}  // namespace korvane
