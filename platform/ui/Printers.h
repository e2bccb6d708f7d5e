#pragma once
// The printer a print job goes to. The program installs how a printer is opened for the setup
// that the print dialog chose (the Qt frame opens a real printer or a PDF file; tests install a
// recording printer); without one installed no printer can be opened.

#include <functional>
#include <memory>

#include "platform/gfx/Printer.h"
#include "platform/runtime/UserInteraction.h"

namespace ui {

using PrinterOpener = std::function<std::unique_ptr<gfx::TPrinter>(const rt::PrintSetup&)>;

// Installs the opener; an empty one restores "no printer installed".
void SetPrinterOpener(PrinterOpener opener);

// Shows the print dialog and opens the printer chosen. Nothing when the user cancels; when no
// printer can be opened the user is told so and nothing is returned either.
std::unique_ptr<gfx::TPrinter> ChoosePrinter();

// Opens the printer of a setup chosen before, without a dialog. Where that printer cannot print
// (the system has no printer set up, or the one named is gone) the print dialog is shown in its
// place, starting from the setup, and `setup` becomes the choice; nothing when the user cancels.
// The user is told when no printer can be opened.
std::unique_ptr<gfx::TPrinter> OpenPrinter(rt::PrintSetup& setup);

}  // namespace ui
