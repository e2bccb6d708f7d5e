#include "UserInteraction.h"

#include <iostream>
#include <mutex>

#include "FileFilter.h"

namespace rt {

namespace {

// Without an implementation nothing can be shown: message boxes go to standard error and take
// their default button, dialogs count as cancelled, and nothing is started.
class HeadlessInteraction : public UserInteraction {
  public:
    int MessageBox(const std::string& text, const std::string& caption, unsigned style) override {
        std::cerr << caption << ": " << text << '\n';
        return DecodeMessageBoxStyle(style).defaultButton;
    }
    bool FileDialog(FileDialogKind, FileDialogOptions&) override { return false; }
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
};

HeadlessInteraction g_headless;
UserInteraction* g_services = nullptr;
std::mutex g_titleMutex;
std::string g_title;

bool RunFileDialog(FileDialogKind kind, FileDialogOptions& options) {
    FileDialogOptions shown = options;
    if (!Interaction().FileDialog(kind, shown) || shown.fileName.empty())
        return false;
    shown.fileName = ApplyDefaultExtension(shown.fileName, options.defaultExt);
    options = std::move(shown);
    return true;
}

}  // namespace

void SetUserInteraction(UserInteraction* services) {
    g_services = services;
}

UserInteraction& Interaction() {
    return g_services ? *g_services : g_headless;
}

void SetApplicationTitle(std::string title) {
    std::lock_guard lock(g_titleMutex);
    g_title = std::move(title);
}

std::string ApplicationTitle() {
    std::lock_guard lock(g_titleMutex);
    return g_title;
}

int MessageBox(const std::string& text, const std::string& caption, unsigned style) {
    return Interaction().MessageBox(text, caption, style);
}

void ShowMessage(const std::string& text) {
    MessageBox(text, ApplicationTitle(), MB_OK);
}

bool ExecuteOpenDialog(FileDialogOptions& options) {
    return RunFileDialog(FileDialogKind::Open, options);
}

bool ExecuteSaveDialog(FileDialogOptions& options) {
    return RunFileDialog(FileDialogKind::Save, options);
}

bool ExecutePrintDialog(PrintSetup& setup) {
    return Interaction().PrintDialog(setup);
}

bool ExecuteColorDialog(std::uint32_t& color) {
    return Interaction().ColorDialog(color);
}

bool StartProgram(const std::string& program, const std::vector<std::string>& args,
                  const std::string& workingDir) {
    return Interaction().StartProgram(program, args, workingDir);
}

bool OpenDocument(const std::string& path) {
    return Interaction().OpenDocument(path);
}

std::optional<std::string> FindDocumentViewer(const std::string& document) {
    return Interaction().FindDocumentViewer(document);
}

bool ShowHelp(const std::string& helpFile, HelpCommand command, unsigned long context) {
    return Interaction().ShowHelp(helpFile, command, context);
}

}  // namespace rt
