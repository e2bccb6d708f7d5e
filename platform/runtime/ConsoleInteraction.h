#pragma once
// The user-interaction service of an unattended run: message boxes are written to standard error
// (or the stream given) and answered from the run's options, open and save dialogs take the
// files the options name, and nothing is printed, shown or started. Without any option a box
// takes its default button and every dialog counts as cancelled.

#include <iosfwd>
#include <optional>
#include <string>

#include "UserInteraction.h"

namespace rt {

// What the run's options answer.
struct ConsoleAnswers {
    // A box with a choice: true takes Yes, OK or Retry, false No, Cancel or Abort (whichever
    // the box has); unset takes the box's default button.
    std::optional<bool> confirm;
    // The file an open or a save dialog chooses; empty cancels that dialog.
    std::string openFile;
    std::string saveFile;
};

class ConsoleInteraction : public UserInteraction {
  public:
    // `out` must outlive the service; standard error when none is given.
    explicit ConsoleInteraction(ConsoleAnswers answers = {}, std::ostream* out = nullptr);

    int MessageBox(const std::string& text, const std::string& caption, unsigned style) override;
    bool FileDialog(FileDialogKind kind, FileDialogOptions& options) override;
    bool PrintDialog(PrintSetup&) override { return false; }
    bool ColorDialog(std::uint32_t&) override { return false; }
    bool StartProgram(const std::string&, const std::vector<std::string>&,
                      const std::string&) override {
        return false;
    }
    bool OpenDocument(const std::string&) override { return false; }
    std::optional<std::string> FindDocumentViewer(const std::string&) override {
        return std::nullopt;
    }
    bool ShowHelp(const std::string&, HelpCommand, unsigned long) override { return false; }

  private:
    ConsoleAnswers answers_;
    std::ostream* out_;
};

}  // namespace rt
