/*
 * Sends each free service function to the installed UserInteraction, or to the console fallback
 * when none is installed. Both file dialogs share one helper that applies the default extension.
 * The application title is kept under a mutex and handed out as a copy.
 */
#include "UserInteraction.h"

#include <mutex>

#include "ConsoleInteraction.h"
#include "FileFilter.h"

namespace rt {

namespace {

// Without an implementation the service of an unattended run answers: message boxes go to
// standard error and take their default button, dialogs count as cancelled, nothing is started.
ConsoleInteraction g_headless;
// Not owned. While it is null, Interaction answers with g_headless.
UserInteraction* g_services = nullptr;
std::mutex g_titleMutex;
std::string g_title;

bool RunFileDialog(FileDialogKind kind, FileDialogOptions& options) {
    // The dialog works on a copy, so a cancel or an empty name leaves the caller's options
    // unchanged.
    FileDialogOptions shown = options;
    if (!Interaction().FileDialog(kind, shown) || shown.fileName.empty())
        return false;
    // The extension is taken from the caller's options, so an implementation that changes
    // defaultExt cannot affect it.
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
    // The title is read on each call, so a title set later is used by later messages.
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
