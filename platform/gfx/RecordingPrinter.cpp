/*
 * Keeps each page of a document as its own recording canvas: a document begins with one, and each
 * further page appends another.
 */
#include "platform/gfx/RecordingPrinter.h"

namespace gfx {

TSize RecordingPrinter::PageSize(TPrinterOrientation orientation) const {
    if (orientation == TPrinterOrientation::Landscape)
        return {portrait_.Height, portrait_.Width};
    return portrait_;
}

void RecordingPrinter::StartDocument() {
    pages_.clear();
    pages_.push_back(std::make_unique<RecordingCanvas>());
    // Never cleared, so it holds one orientation per document begun.
    begun_.push_back(Orientation());
}

void RecordingPrinter::StartNextPage() {
    auto next = std::make_unique<RecordingCanvas>();
    CarryCanvasState(*pages_.back(), *next);
    pages_.push_back(std::move(next));
}

}  // namespace gfx
