/*
 * Answers message boxes and file dialogs without a user. A box's style is decoded into its
 * buttons, and the configured confirm answer picks the first matching button the box offers. The
 * box is then echoed as UTF-8, with the chosen button named.
 */
#include "ConsoleInteraction.h"

#include <algorithm>
#include <iostream>

#include "platform/text/Windows1252.h"

namespace rt {

namespace {

// The first of `wanted` that the box offers; 0 when it offers none.
int Offered(const MessageBoxLayout& layout, std::initializer_list<int> wanted) {
    for (int result : wanted)
        if (std::find(layout.buttons.begin(), layout.buttons.end(), result) != layout.buttons.end())
            return result;
    return 0;
}

const char* ButtonName(int result) {
    switch (result) {
        case IDOK:
            return "OK";
        case IDCANCEL:
            return "Cancel";
        case IDABORT:
            return "Abort";
        case IDRETRY:
            return "Retry";
        case IDIGNORE:
            return "Ignore";
        case IDYES:
            return "Yes";
        case IDNO:
            return "No";
        default:
            return "?";
    }
}

}  // namespace

ConsoleInteraction::ConsoleInteraction(ConsoleAnswers answers, std::ostream* out)
    : answers_(std::move(answers)), out_(out ? out : &std::cerr) {}

int ConsoleInteraction::MessageBox(const std::string& text, const std::string& caption,
                                   unsigned style) {
    const MessageBoxLayout layout = DecodeMessageBoxStyle(style);
    int result = layout.defaultButton;
    // A box with a single button has no choice to make, so the answer is ignored and the default
    // button stays.
    if (layout.buttons.size() > 1 && answers_.confirm) {
        // Example: for a Yes/No/Cancel box, confirm false gives IDNO, the first of No, Cancel and
        // Abort the box offers; a box offering none of them keeps its default.
        const int chosen = *answers_.confirm ? Offered(layout, {IDYES, IDOK, IDRETRY})
                                             : Offered(layout, {IDNO, IDCANCEL, IDABORT});
        if (chosen != 0)
            result = chosen;
    }
    *out_ << txt::AnsiToUtf8(caption) << ": " << txt::AnsiToUtf8(text);
    // Only boxes with a choice name the button taken, e.g. "Error: Disk full [Retry]".
    if (layout.buttons.size() > 1)
        *out_ << " [" << ButtonName(result) << ']';
    *out_ << '\n';
    return result;
}

bool ConsoleInteraction::FileDialog(FileDialogKind kind, FileDialogOptions& options) {
    const std::string& file = kind == FileDialogKind::Open ? answers_.openFile : answers_.saveFile;
    // An empty configured file cancels the dialog and leaves options unchanged.
    if (file.empty())
        return false;
    options.fileName = file;
    return true;
}

}  // namespace rt
