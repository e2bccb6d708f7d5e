#pragma once
// The printer of the Qt frame: a real printer (through the system's print service) or a PDF
// file, as the print dialog's setup names it. Pages are drawn at the printer's resolution, with
// fonts at their point size.

#include <QPainter>
#include <QPrinter>
#include <memory>
#include <optional>

#include "platform/gfx/Printer.h"
#include "platform/gfx/QtCanvas.h"
#include "platform/runtime/UserInteraction.h"

namespace qtp {

class QtPrinter : public gfx::TPrinter {
  public:
    explicit QtPrinter(const rt::PrintSetup& setup);
    ~QtPrinter() override;

    bool HasDestination() const override;

  protected:
    gfx::TSize PageSize(gfx::TPrinterOrientation orientation) const override;
    void StartDocument() override;
    void StartNextPage() override;
    void FinishDocument() override;
    void AbortDocument() override;
    gfx::TCanvas& PageCanvas() override { return *canvas_; }

  private:
    QPrinter printer_{QPrinter::HighResolution};
    QPainter painter_;
    std::optional<gfx::QtCanvas> canvas_;
};

// Applies a setup to a printer: destination, copies, paper and orientation.
void ApplyPrintSetup(const rt::PrintSetup& setup, QPrinter& printer);
// What a printer is set to, as a setup.
rt::PrintSetup PrintSetupOf(const QPrinter& printer);

// Installs the Qt printer as the one print jobs go to.
void InstallQtPrinter();

}  // namespace qtp
