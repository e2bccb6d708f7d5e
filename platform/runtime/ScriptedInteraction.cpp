/*
 * Plays back scripted answers to boxes and dialogs and records every request. Each kind of answer
 * waits in its own queue under mutex_ and is taken first in, first out, so a test scripts answers
 * in the order the code will ask for them. MessageBox, FileDialog, PrintDialog and ColorDialog
 * take their answer under the lock, then record the request and, for boxes and file dialogs, run
 * the answer's action with the lock released, so the action may script, show or inspect further.
 * StartProgram, OpenDocument, FindDocumentViewer and ShowHelp take no queued answer and only
 * record the call.
 */
#include "ScriptedInteraction.h"

namespace rt {

void ScriptedInteraction::AnswerMessageBox(int result, WhileShown whileShown) {
    std::lock_guard lock(mutex_);
    boxAnswers_.push_back({result, std::move(whileShown)});
}

void ScriptedInteraction::AnswerFileDialog(std::string path, int filterIndex,
                                           WhileShown whileShown) {
    std::lock_guard lock(mutex_);
    fileAnswers_.push_back({std::move(path), filterIndex, std::move(whileShown)});
}

void ScriptedInteraction::CancelFileDialog(WhileShown whileShown) {
    std::lock_guard lock(mutex_);
    fileAnswers_.push_back({std::nullopt, 0, std::move(whileShown)});
}

void ScriptedInteraction::AnswerColorDialog(std::optional<std::uint32_t> color) {
    std::lock_guard lock(mutex_);
    colorAnswers_.push_back(color);
}

void ScriptedInteraction::AnswerPrintDialog(std::optional<PrintSetup> setup) {
    std::lock_guard lock(mutex_);
    printAnswers_.push_back(std::move(setup));
}

// Returns a copy, so a test can look through it while other threads keep recording.
std::vector<ShownInteraction> ScriptedInteraction::Shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

std::vector<std::string> ScriptedInteraction::MessageTexts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    for (const ShownInteraction& shown : shown_) {
        if (shown.kind == ShownInteraction::Kind::MessageBox)
            texts.push_back(shown.text);
    }
    return texts;
}

int ScriptedInteraction::Unanswered() const {
    std::lock_guard lock(mutex_);
    return unanswered_;
}

// Clears the record and the count but leaves scripted answers queued for later boxes and dialogs.
void ScriptedInteraction::Clear() {
    std::lock_guard lock(mutex_);
    shown_.clear();
    unanswered_ = 0;
}

// Takes the lock itself, so callers must not hold mutex_ when they call it.
void ScriptedInteraction::Record(ShownInteraction shown) {
    std::lock_guard lock(mutex_);
    shown_.push_back(std::move(shown));
}

int ScriptedInteraction::MessageBox(const std::string& text, const std::string& caption,
                                    unsigned style) {
    const MessageBoxLayout layout = DecodeMessageBoxStyle(style);
    // Without a scripted answer the box returns the default button of its style, so MB_YESNO |
    // MB_DEFBUTTON2 gives IDNO.
    BoxAnswer answer{layout.defaultButton, {}};
    {
        std::lock_guard lock(mutex_);
        // The answer is taken before the action runs, so a box the action shows gets the next
        // answer in the queue.
        if (boxAnswers_.empty()) {
            ++unanswered_;
        } else {
            answer = std::move(boxAnswers_.front());
            boxAnswers_.pop_front();
        }
    }
    ShownInteraction shown;
    shown.kind = ShownInteraction::Kind::MessageBox;
    shown.text = text;
    shown.caption = caption;
    shown.style = style;
    shown.result = answer.result;
    Record(std::move(shown));
    // The action runs while the box is up, after the box has been recorded.
    if (answer.whileShown)
        answer.whileShown();
    return answer.result;
}

bool ScriptedInteraction::FileDialog(FileDialogKind kind, FileDialogOptions& options) {
    // A default FileAnswer has no path, so an unscripted dialog counts as cancelled.
    FileAnswer answer;
    {
        std::lock_guard lock(mutex_);
        if (fileAnswers_.empty()) {
            ++unanswered_;
        } else {
            answer = std::move(fileAnswers_.front());
            fileAnswers_.pop_front();
        }
    }
    ShownInteraction shown;
    shown.kind = kind == FileDialogKind::Open ? ShownInteraction::Kind::OpenDialog
                                              : ShownInteraction::Kind::SaveDialog;
    // The options are recorded as they were asked for, before the answer changes them.
    shown.file = options;
    Record(std::move(shown));
    if (answer.whileShown)
        answer.whileShown();
    if (!answer.path)
        return false;
    options.fileName = *answer.path;
    // A filterIndex of 0 or less keeps the filter the caller asked for.
    if (answer.filterIndex > 0)
        options.filterIndex = answer.filterIndex;
    return true;
}

bool ScriptedInteraction::PrintDialog(PrintSetup& setup) {
    std::optional<PrintSetup> answer;
    {
        std::lock_guard lock(mutex_);
        if (printAnswers_.empty()) {
            ++unanswered_;
        } else {
            answer = std::move(printAnswers_.front());
            printAnswers_.pop_front();
        }
    }
    ShownInteraction shown;
    shown.kind = ShownInteraction::Kind::PrintDialog;
    Record(std::move(shown));
    // An empty queue and a scripted std::nullopt both cancel, but only the empty queue adds to
    // unanswered_; the caller's setup stays unchanged.
    if (!answer)
        return false;
    setup = *answer;
    return true;
}

bool ScriptedInteraction::ColorDialog(std::uint32_t& color) {
    std::optional<std::uint32_t> answer;
    {
        std::lock_guard lock(mutex_);
        if (colorAnswers_.empty()) {
            ++unanswered_;
        } else {
            answer = colorAnswers_.front();
            colorAnswers_.pop_front();
        }
    }
    ShownInteraction shown;
    shown.kind = ShownInteraction::Kind::ColorDialog;
    // The colour recorded is the one the dialog started at; on cancel the caller's colour stays
    // unchanged.
    shown.color = color;
    Record(std::move(shown));
    if (!answer)
        return false;
    color = *answer;
    return true;
}

bool ScriptedInteraction::StartProgram(const std::string& program,
                                       const std::vector<std::string>& args,
                                       const std::string& workingDir) {
    ShownInteraction shown;
    shown.kind = ShownInteraction::Kind::StartProgram;
    shown.program = program;
    shown.args = args;
    shown.workingDir = workingDir;
    // The request is recorded even when startResult_ reports that the program did not start.
    Record(std::move(shown));
    std::lock_guard lock(mutex_);
    return startResult_;
}

bool ScriptedInteraction::OpenDocument(const std::string& path) {
    ShownInteraction shown;
    shown.kind = ShownInteraction::Kind::OpenDocument;
    // OpenDocument and FindDocumentViewer keep the path in the program field.
    shown.program = path;
    Record(std::move(shown));
    return true;
}

std::optional<std::string> ScriptedInteraction::FindDocumentViewer(const std::string& document) {
    ShownInteraction shown;
    shown.kind = ShownInteraction::Kind::FindDocumentViewer;
    shown.program = document;
    Record(std::move(shown));
    std::lock_guard lock(mutex_);
    // std::nullopt unless SetDocumentViewer gave a viewer.
    return viewer_;
}

bool ScriptedInteraction::ShowHelp(const std::string& helpFile, HelpCommand command,
                                   unsigned long context) {
    ShownInteraction shown;
    shown.kind = ShownInteraction::Kind::Help;
    shown.program = helpFile;
    shown.help = command;
    shown.context = context;
    // A help request always reports success.
    Record(std::move(shown));
    return true;
}

}  // namespace rt
