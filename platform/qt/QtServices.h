#pragma once
// The user-interaction services as real Qt dialogs: message boxes, file, print and colour
// dialogs, documents and help in the desktop's viewer, and programs started without a shell.
// Install with rt::SetUserInteraction once the QApplication exists. Calls from another thread
// are carried out on the window thread, and the caller waits for the answer.

#include "platform/runtime/UserInteraction.h"

namespace qtp {

class QtServices : public rt::UserInteraction {
  public:
    int MessageBox(const std::string& text, const std::string& caption, unsigned style) override;
    bool FileDialog(rt::FileDialogKind kind, rt::FileDialogOptions& options) override;
    bool PrintDialog(rt::PrintSetup& setup) override;
    bool ColorDialog(std::uint32_t& color) override;
    bool StartProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& workingDir) override;
    bool OpenDocument(const std::string& path) override;
    std::optional<std::string> FindDocumentViewer(const std::string& document) override;
    bool ShowHelp(const std::string& helpFile, rt::HelpCommand command,
                  unsigned long context) override;
};

}  // namespace qtp
