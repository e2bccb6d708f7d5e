#pragma once
// The user-interaction services for tests: every box and dialog is recorded, and answers come
// from a script given beforehand. A box without a scripted answer takes its default button; a
// dialog without one is cancelled; both count as unanswered. An answer may carry an action that
// runs while the box or dialog is up, as a modal loop lets timers and posted calls run.

#include <deque>
#include <functional>
#include <mutex>

#include "UserInteraction.h"

namespace rt {

struct ShownInteraction {
    enum class Kind {
        MessageBox,
        OpenDialog,
        SaveDialog,
        PrintDialog,
        ColorDialog,
        StartProgram,
        OpenDocument,
        FindDocumentViewer,
        Help
    };
    Kind kind = Kind::MessageBox;
    // Message box.
    std::string text;
    std::string caption;
    unsigned style = 0;
    int result = 0;
    // File dialog, as it was asked for.
    FileDialogOptions file;
    // Colour dialog: the colour it started at.
    std::uint32_t color = 0;
    // Programs, documents and help: the program, document or help file.
    std::string program;
    std::vector<std::string> args;
    std::string workingDir;
    HelpCommand help = HelpCommand::Contents;
    unsigned long context = 0;
};

class ScriptedInteraction : public UserInteraction {
  public:
    using WhileShown = std::function<void()>;

    // Script.
    void AnswerMessageBox(int result, WhileShown whileShown = {});
    // The next file dialog returns `path`; a filterIndex of 0 keeps the one asked for.
    void AnswerFileDialog(std::string path, int filterIndex = 0, WhileShown whileShown = {});
    void CancelFileDialog(WhileShown whileShown = {});
    void AnswerColorDialog(std::optional<std::uint32_t> color);
    void AnswerPrintDialog(std::optional<PrintSetup> setup);
    void SetStartProgramResult(bool started) { startResult_ = started; }
    void SetDocumentViewer(std::optional<std::string> viewer) { viewer_ = std::move(viewer); }

    // Record.
    std::vector<ShownInteraction> Shown() const;
    std::vector<std::string> MessageTexts() const;
    int Unanswered() const;
    void Clear();

    int MessageBox(const std::string& text, const std::string& caption, unsigned style) override;
    bool FileDialog(FileDialogKind kind, FileDialogOptions& options) override;
    bool PrintDialog(PrintSetup& setup) override;
    bool ColorDialog(std::uint32_t& color) override;
    bool StartProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& workingDir) override;
    bool OpenDocument(const std::string& path) override;
    std::optional<std::string> FindDocumentViewer(const std::string& document) override;
    bool ShowHelp(const std::string& helpFile, HelpCommand command, unsigned long context) override;

  private:
    struct FileAnswer {
        std::optional<std::string> path;
        int filterIndex = 0;
        WhileShown whileShown;
    };
    struct BoxAnswer {
        int result = IDOK;
        WhileShown whileShown;
    };
    void Record(ShownInteraction shown);

    mutable std::mutex mutex_;
    std::vector<ShownInteraction> shown_;
    std::deque<BoxAnswer> boxAnswers_;
    std::deque<FileAnswer> fileAnswers_;
    std::deque<std::optional<std::uint32_t>> colorAnswers_;
    std::deque<std::optional<PrintSetup>> printAnswers_;
    bool startResult_ = true;
    std::optional<std::string> viewer_;
    int unanswered_ = 0;
};

}  // namespace rt
