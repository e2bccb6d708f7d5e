/*
 * Keeps the document state every printer shares. BeginDoc, NewPage, EndDoc and Abort check and
 * update the printing flag and page count, then hand the device work to the subclass hooks. Calls
 * made out of order raise std::logic_error.
 */
#include "platform/gfx/Printer.h"

#include <stdexcept>
#include <string>

namespace gfx {

void TPrinter::RequirePrinting(const char* operation) const {
    if (!printing_)
        throw std::logic_error(std::string(operation) + " needs a document begun on the printer");
}

void TPrinter::SetOrientation(TPrinterOrientation orientation) {
    if (printing_ && orientation != orientation_)
        throw std::logic_error("The orientation cannot change while a document is printed");
    orientation_ = orientation;
}

void TPrinter::BeginDoc() {
    if (printing_)
        throw std::logic_error("A document is already being printed");
    // StartDocument runs before printing_ is set, so a device that throws here leaves the printer
    // idle and BeginDoc can be tried again.
    StartDocument();
    printing_ = true;
    page_ = 1;
}

void TPrinter::NewPage() {
    RequirePrinting("A new page");
    StartNextPage();
    ++page_;
}

void TPrinter::EndDoc() {
    RequirePrinting("Ending a document");
    // The state is cleared before FinishDocument, so a finish that throws still leaves no document
    // open.
    printing_ = false;
    page_ = 0;
    FinishDocument();
}

void TPrinter::Abort() {
    if (!printing_)
        return;
    printing_ = false;
    page_ = 0;
    AbortDocument();
}

int TPrinter::PageWidth() const {
    return PageSize(orientation_).Width;
}

int TPrinter::PageHeight() const {
    return PageSize(orientation_).Height;
}

TCanvas& TPrinter::Canvas() {
    RequirePrinting("Drawing");
    return PageCanvas();
}

void CarryCanvasState(const TCanvas& from, TCanvas& to) {
    to.Pen = from.Pen;
    to.Brush = from.Brush;
    to.Font = from.Font;
    to.MoveTo(from.PenPos().X, from.PenPos().Y);
}

}  // namespace gfx
