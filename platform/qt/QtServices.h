#pragma once
// The user-interaction services as real Qt dialogs: message boxes, file, print and colour
// dialogs (each centred over the window it belongs to), documents and help in the desktop's
// viewer, and programs started without a shell.
// Install with rt::SetUserInteraction once the QApplication exists. Calls from another thread
// are carried out on the window thread, and the caller waits for the answer.

#include <QPointer>
#include <memory>
#include <vector>

#include "platform/runtime/UserInteraction.h"

class QObject;
class QWidget;

namespace qtp {

class QtServices : public rt::UserInteraction {
  public:
    QtServices();
    ~QtServices() override;
    QtServices(const QtServices&) = delete;
    QtServices& operator=(const QtServices&) = delete;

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

    // The window a dialog belongs to, which it opens centred over: the modal dialog in front,
    // else the active window, else the window of the program that was active last and is still
    // shown (after a dialog closes, no window is active until the window system activates the
    // next one). Null when the program shows no window.
    QWidget* Owner();

  private:
    // Follows the windows the user activates, from the first call once the application object
    // exists.
    void WatchActivation();

    std::unique_ptr<QObject> activationWatch_;
    std::vector<QPointer<QWidget>> activated_;  // the last one activated last
};

}  // namespace qtp
