/*
 * Keeps one program-wide printer opener and opens printers through it, falling back to the print
 * dialog when a saved setup has no destination.
 */
#include "platform/ui/Printers.h"

#include <utility>

namespace ui {

namespace {
PrinterOpener& InstalledOpener() {
    // A function-local static exists before its first use, whatever the order of static
    // initialisation.
    static PrinterOpener opener;
    return opener;
}

std::unique_ptr<gfx::TPrinter> Open(const rt::PrintSetup& setup) {
    std::unique_ptr<gfx::TPrinter> printer;
    if (InstalledOpener())
        printer = InstalledOpener()(setup);
    // Reached both when no opener is installed and when the opener returns nothing.
    if (!printer)
        rt::ShowMessage("No printer is installed.");
    return printer;
}
}  // namespace

void SetPrinterOpener(PrinterOpener opener) {
    InstalledOpener() = std::move(opener);
}

std::unique_ptr<gfx::TPrinter> ChoosePrinter() {
    rt::PrintSetup setup;
    if (!rt::ExecutePrintDialog(setup))
        return nullptr;
    return Open(setup);
}

std::unique_ptr<gfx::TPrinter> OpenPrinter(rt::PrintSetup& setup) {
    std::unique_ptr<gfx::TPrinter> printer = Open(setup);
    if (!printer || printer->HasDestination())
        return printer;
    // The dialog edits a copy, so a cancel leaves the caller's setup as it was.
    rt::PrintSetup chosen = setup;
    if (!rt::ExecutePrintDialog(chosen))
        return nullptr;
    setup = chosen;
    return Open(setup);
}

}  // namespace ui
