#pragma once
// A printer: a document of pages, each drawn on a canvas in the printer's device pixels. The
// orientation is chosen before the document begins; the page size and the canvas are there
// between BeginDoc and EndDoc. Pen, brush and font carry over from one page to the next.
//
// Misuse (a second BeginDoc, drawing outside a document, turning the page while printing)
// raises std::logic_error; a printer that cannot start a document raises std::runtime_error.

#include "platform/gfx/Canvas.h"

namespace gfx {

enum class TPrinterOrientation { Portrait, Landscape };

class TPrinter {
  public:
    virtual ~TPrinter() = default;

    TPrinterOrientation Orientation() const { return orientation_; }
    void SetOrientation(TPrinterOrientation orientation);

    void BeginDoc();
    void NewPage();
    void EndDoc();
    // Drops the document begun; nothing of it is printed.
    void Abort();

    // Whether a document can start here: the printer names a printer that can print, or a file
    // to print into. False for a printer of nobody's choosing where the system has none.
    virtual bool HasDestination() const { return true; }

    bool Printing() const { return printing_; }
    // The number of the page being drawn, from 1; 0 outside a document.
    int PageNumber() const { return printing_ ? page_ : 0; }
    // The printable area of a page in device pixels, in the current orientation.
    int PageWidth() const;
    int PageHeight() const;
    TCanvas& Canvas();

  protected:
    // The printable area of a page in the given orientation.
    virtual TSize PageSize(TPrinterOrientation orientation) const = 0;
    virtual void StartDocument() = 0;
    virtual void StartNextPage() = 0;
    virtual void FinishDocument() = 0;
    virtual void AbortDocument() = 0;
    virtual TCanvas& PageCanvas() = 0;

  private:
    void RequirePrinting(const char* operation) const;

    TPrinterOrientation orientation_ = TPrinterOrientation::Portrait;
    bool printing_ = false;
    int page_ = 0;
};

// Copies what a canvas keeps from one page to the next: pen, brush, font, pen position.
void CarryCanvasState(const TCanvas& from, TCanvas& to);

}  // namespace gfx
