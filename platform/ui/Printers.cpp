#include "platform/ui/Printers.h"

#include <utility>

namespace ui {

namespace {
PrinterOpener& InstalledOpener() {
    static PrinterOpener opener;
    return opener;
}
}  // namespace

void SetPrinterOpener(PrinterOpener opener) {
    InstalledOpener() = std::move(opener);
}

std::unique_ptr<gfx::TPrinter> ChoosePrinter() {
    rt::PrintSetup setup;
    if (!rt::ExecutePrintDialog(setup))
        return nullptr;
    return OpenPrinter(setup);
}

std::unique_ptr<gfx::TPrinter> OpenPrinter(const rt::PrintSetup& setup) {
    std::unique_ptr<gfx::TPrinter> printer;
    if (InstalledOpener())
        printer = InstalledOpener()(setup);
    if (!printer)
        rt::ShowMessage("No printer is installed.");
    return printer;
}

}  // namespace ui
