#pragma once
// A printer for tests: every page is a recording canvas, kept after the document ends, on a page
// of a size the test chooses. It records its documents' ends and aborts too.

#include <memory>
#include <vector>

#include "platform/gfx/Printer.h"
#include "platform/gfx/RecordingCanvas.h"

namespace gfx {

class RecordingPrinter : public TPrinter {
  public:
    // The printable area of a portrait page in device pixels; landscape swaps the two.
    RecordingPrinter(int portraitWidth, int portraitHeight)
        : portrait_{portraitWidth, portraitHeight} {}

    // The pages of the last document, first page first.
    int PageCount() const { return static_cast<int>(pages_.size()); }
    const RecordingCanvas& Page(int index) const {
        return *pages_.at(static_cast<std::size_t>(index));
    }
    int DocumentsEnded() const { return ended_; }
    int DocumentsAborted() const { return aborted_; }
    // The orientation each document was begun in.
    const std::vector<TPrinterOrientation>& DocumentOrientations() const { return begun_; }

  protected:
    TSize PageSize(TPrinterOrientation orientation) const override;
    void StartDocument() override;
    void StartNextPage() override;
    void FinishDocument() override { ++ended_; }
    void AbortDocument() override { ++aborted_; }
    TCanvas& PageCanvas() override { return *pages_.back(); }

  private:
    TSize portrait_;
    std::vector<std::unique_ptr<RecordingCanvas>> pages_;
    std::vector<TPrinterOrientation> begun_;
    int ended_ = 0;
    int aborted_ = 0;
};

}  // namespace gfx
