#pragma once
// Command 10043: a description or configuration file for the configuration editor. A binary
// description is first converted into a configuration file beside it. Command 10044: a new
// configuration file from the templates of Korvane.dat, then opened in the editor.

#include <functional>
#include <string>

#include "korvane/core/CsApplication.h"
#include "korvane/windows/FileOperations.h"

namespace korvane {

class DescriptionCommands {
  public:
    static constexpr int kCmOpenCfgEditor = 10043, kCmConvertCnfToCfg = 10044;

    DescriptionCommands(CsApplication& application, FileOperations files);

    void OpenCfgEditor();
    // Writes the new file whole before it replaces an existing one; a failure is reported and
    // leaves the old file as it was.
    void ConvertCnfToCfg();
    // Opens the configuration editor on a configuration file; nothing until the editor exists.
    std::function<void(const std::string& cfgPath)> OpenEditor;

  private:
    // Writes the binary description `cnfPath` as the configuration file `cfgPath`; false when
    // the user declines or it fails (the old file then stays under its name).
    bool ConvertToCfg(const std::string& cnfPath, const std::string& cfgPath);

    CsApplication& application_;
    FileOperations files_;
};

}  // namespace korvane
