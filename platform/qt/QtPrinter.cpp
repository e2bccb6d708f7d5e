/*
 * Maps a print setup onto a Qt printer and reads one back, and drives a print job through a
 * QPrinter, a QPainter on it and a canvas bound to that painter. ApplyPrintSetup and PrintSetupOf
 * are used both here and by the print dialog. The printer's document runs StartDocument,
 * StartNextPage for each later page, then FinishDocument or AbortDocument. The canvas exists only
 * between the start and the end of a document.
 */
#include "platform/qt/QtPrinter.h"

#include <QPageLayout>
#include <QPageSize>
#include <stdexcept>

#include "platform/gfx/QtAnsiText.h"
#include "platform/ui/Printers.h"

namespace qtp {

namespace {

// Only Landscape maps to landscape; any other value gives portrait.
QPageLayout::Orientation ToQt(gfx::TPrinterOrientation orientation) {
    return orientation == gfx::TPrinterOrientation::Landscape ? QPageLayout::Landscape
                                                              : QPageLayout::Portrait;
}

// The standard page size with the given key; invalid when there is none.
QPageSize PageSizeOfKey(const QString& key) {
    // Tries every standard size id from 0 through LastPageSize and compares keys without regard to
    // case, so the first size whose key matches wins.
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        const auto size = static_cast<QPageSize::PageSizeId>(id);
        if (QPageSize::key(size).compare(key, Qt::CaseInsensitive) == 0)
            return QPageSize(size);
    }
    // A default QPageSize is invalid, which tells the caller to keep the printer's current size.
    return QPageSize();
}

}  // namespace

// An output file wins over a printer name and switches to PDF output; with both empty the printer
// keeps its own destination.
void ApplyPrintSetup(const rt::PrintSetup& setup, QPrinter& printer) {
    if (!setup.outputFile.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(gfx::AnsiToQString(setup.outputFile));
    } else if (!setup.printerName.empty()) {
        printer.setPrinterName(gfx::AnsiToQString(setup.printerName));
    }
    // A count of 0 or less prints one copy.
    printer.setCopyCount(setup.copies > 0 ? setup.copies : 1);
    if (!setup.paperSize.empty()) {
        // An unknown paper key leaves the page size as it was.
        const QPageSize size = PageSizeOfKey(gfx::AnsiToQString(setup.paperSize));
        if (size.isValid())
            printer.setPageSize(size);
    }
    printer.setPageOrientation(setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

rt::PrintSetup PrintSetupOf(const QPrinter& printer) {
    rt::PrintSetup setup;
    // PDF output is reported as the printer name "PDF" plus its file; ApplyPrintSetup looks at the
    // file first, so a setup read here applies back to PDF output while the file name is set.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        setup.printerName = "PDF";
        setup.outputFile = gfx::QStringToAnsi(printer.outputFileName());
    } else {
        setup.printerName = gfx::QStringToAnsi(printer.printerName());
    }
    setup.copies = printer.copyCount();
    setup.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    // The page size's key is stored, which PageSizeOfKey turns back into a size.
    setup.paperSize = gfx::QStringToAnsi(printer.pageLayout().pageSize().key());
    return setup;
}

QtPrinter::QtPrinter(const rt::PrintSetup& setup) {
    // The base's orientation is set as well, because StartDocument puts Orientation() on the
    // printer before painting.
    ApplyPrintSetup(setup, printer_);
    SetOrientation(setup.landscape ? gfx::TPrinterOrientation::Landscape
                                   : gfx::TPrinterOrientation::Portrait);
}

QtPrinter::~QtPrinter() {
    Abort();
}

bool QtPrinter::HasDestination() const {
    // Without a printer of the print service Qt prints into a PDF file, which needs a name.
    if (printer_.outputFormat() == QPrinter::PdfFormat)
        return !printer_.outputFileName().isEmpty();
    return printer_.isValid();
}

gfx::TSize QtPrinter::PageSize(gfx::TPrinterOrientation orientation) const {
    // The layout is a copy, so the printer's own orientation stays as it is. The paint rect is in
    // device pixels at the printer's resolution: a rect 8 inches wide at 1200 dpi is 9600 pixels.
    QPageLayout layout = printer_.pageLayout();
    layout.setOrientation(ToQt(orientation));
    const QRect area = layout.paintRectPixels(printer_.resolution());
    return {area.width(), area.height()};
}

void QtPrinter::StartDocument() {
    // The orientation must be on the printer before begin, which starts the document with the
    // current layout.
    printer_.setPageOrientation(ToQt(Orientation()));
    if (!painter_.begin(&printer_))
        throw std::runtime_error("The printer could not start the document");
    // PageCanvas dereferences canvas_, so it is valid only from here until FinishDocument or
    // AbortDocument.
    canvas_.emplace(painter_, printer_.resolution());
}

void QtPrinter::StartNextPage() {
    if (!printer_.newPage())
        throw std::runtime_error("The printer could not start a new page");
}

void QtPrinter::FinishDocument() {
    // The canvas refers to the painter, so it goes before the painter ends.
    canvas_.reset();
    painter_.end();
}

void QtPrinter::AbortDocument() {
    // Aborting before end discards the document instead of finishing it.
    printer_.abort();
    canvas_.reset();
    painter_.end();
}

void InstallQtPrinter() {
    // Each print job gets a new QtPrinter built from its setup; QtProgram's destructor removes
    // this opener again.
    ui::SetPrinterOpener([](const rt::PrintSetup& setup) -> std::unique_ptr<gfx::TPrinter> {
        return std::make_unique<QtPrinter>(setup);
    });
}

}  // namespace qtp
