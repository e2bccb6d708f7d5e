#pragma once
// The user-interaction services: message boxes, file, print and colour dialogs, help, documents
// in the browser and the start of other programs. The programs call the free functions below;
// what answers them is the current implementation: real dialogs (platform/qt) in the programs, a
// scripted double in tests, the console form (ConsoleInteraction) in unattended runs, and
// without any of them that console form without answers: message boxes go to standard error and
// take their default button, and every dialog is cancelled.
//
// Texts are Windows-1252, like every text of the programs. Call the services on the window thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MessageBoxStyle.h"

namespace rt {

enum class FileDialogKind { Open, Save };

struct FileDialogOptions {
    std::string title;             // empty: the dialog's usual title
    std::string filter;            // "Text files (*.txt)|*.txt|All files (*.*)|*.*"
    int filterIndex = 1;           // 1-based; on OK the entry the user chose
    std::string defaultExt;        // appended to a chosen name without extension: ".SET", "KOM;UPD"
    std::string initialDir;        // folder the dialog opens in
    std::string fileName;          // in: proposed name; on OK: the chosen path
    bool overwritePrompt = false;  // save: ask before an existing file is replaced
    bool fileMustExist = false;    // open: only an existing file is accepted
};

// Where a print job goes: a printer by name, or a PDF file.
struct PrintSetup {
    std::string printerName;
    std::string outputFile;  // non-empty: print into this PDF file
    int copies = 1;
    bool landscape = false;
    std::string paperSize;  // the paper's key ("A4", "Letter"); empty: the printer's default
};

enum class HelpCommand { Contents, HelpOnHelp, Context, Quit };

class UserInteraction {
  public:
    virtual ~UserInteraction() = default;

    // Shows a modal message box; returns the result number of the button chosen (IDOK ...).
    virtual int MessageBox(const std::string& text, const std::string& caption, unsigned style) = 0;
    // Shows a file dialog; on OK fills options.fileName (as chosen, before the default
    // extension is applied) and options.filterIndex, and returns true.
    virtual bool FileDialog(FileDialogKind kind, FileDialogOptions& options) = 0;
    // Shows the print dialog; on OK fills `setup` and returns true.
    virtual bool PrintDialog(PrintSetup& setup) = 0;
    // Shows the colour dialog starting at `color` (a Windows colour number, red in the low
    // byte); on OK stores the chosen colour and returns true.
    virtual bool ColorDialog(std::uint32_t& color) = 0;
    // Starts a program with an argument vector, never through a shell; true when it started.
    virtual bool StartProgram(const std::string& program, const std::vector<std::string>& args,
                              const std::string& workingDir) = 0;
    // Opens a document (an HTML page, a help file) with the desktop's viewer for it.
    virtual bool OpenDocument(const std::string& path) = 0;
    // The program that opens `document`, when the desktop knows one.
    virtual std::optional<std::string> FindDocumentViewer(const std::string& document) = 0;
    // Shows a help file: its contents, help on help, a context topic, or closes the help.
    virtual bool ShowHelp(const std::string& helpFile, HelpCommand command,
                          unsigned long context) = 0;
};

// Installs the implementation (not owned); nullptr restores the headless fallback.
void SetUserInteraction(UserInteraction* services);
UserInteraction& Interaction();

// The application title: the caption of ShowMessage and of the error report.
void SetApplicationTitle(std::string title);
std::string ApplicationTitle();

int MessageBox(const std::string& text, const std::string& caption, unsigned style = MB_OK);
// A message box with the application title as caption and an OK button.
void ShowMessage(const std::string& text);

// The file dialogs; on OK options.fileName holds the chosen path with the default extension.
bool ExecuteOpenDialog(FileDialogOptions& options);
bool ExecuteSaveDialog(FileDialogOptions& options);
bool ExecutePrintDialog(PrintSetup& setup);
bool ExecuteColorDialog(std::uint32_t& color);
bool StartProgram(const std::string& program, const std::vector<std::string>& args,
                  const std::string& workingDir = {});
bool OpenDocument(const std::string& path);
std::optional<std::string> FindDocumentViewer(const std::string& document);
bool ShowHelp(const std::string& helpFile, HelpCommand command, unsigned long context = 0);

}  // namespace rt
