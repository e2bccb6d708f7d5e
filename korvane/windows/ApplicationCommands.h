#pragma once
// The application's own commands on the main menu: their enablers, the write guard every
// drive-changing command calls first, the command files, the fault memory, the language choice, the
// HTML pages in the browser and the about box.

#include <functional>
#include <memory>
#include <vector>

#include "korvane/core/CsApplication.h"
#include "korvane/windows/CommandFileCommands.h"
#include "korvane/windows/DescriptionCommands.h"
#include "korvane/windows/FileOperations.h"
#include "platform/ui/Dialog.h"

namespace korvane {

class TFSpeicher;

inline constexpr int kAboutDialog = 10600;

// Whether the drive accepts changes now: a protection word (0x00F2) of 255 refuses with a
// "Warnung" box.
bool CheckDriveWritable(CsApplication& application);

class ApplicationCommands {
  public:
    static constexpr int kCmAbout = 2009, kCmFaultMemory = 10034, kCmChooseLanguage = 10046,
                         kCmChooseCnfFile = 10041, kCmDescriptionPage = 10090, kCmStartPage = 10095;

    // Binds the commands and their enablers into the application's response table.
    ApplicationCommands(CsApplication& application, FileOperations files);
    ~ApplicationCommands();

    void ChooseCnfFile();
    // The configuration editor on a configuration file, modal.
    void OpenCfgEditor(const std::string& cfgPath);
    void CmFaultMemory();
    void CmChooseLanguage();
    void ShowDocument(int command);
    void CmAbout();
    const std::vector<std::unique_ptr<TFSpeicher>>& FaultMemoryWindows() const {
        return faultMemoryWindows_;
    }
    // Runs a modal dialog of these commands; the tests answer it in place of the user.
    std::function<int(ui::TDialog&)> RunModal = [](ui::TDialog& d) { return d.Execute(); };

  private:
    CsApplication& application_;
    FileOperations files_;
    CommandFileCommands commandFiles_;
    DescriptionCommands descriptions_;
    std::vector<std::unique_ptr<TFSpeicher>> faultMemoryWindows_;
};

}  // namespace korvane
