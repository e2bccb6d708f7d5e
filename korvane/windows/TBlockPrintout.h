#pragma once
// The printout of a command editor: a header line with the title, the date and the page label,
// the editor's lines numbered from 0 with each command word in bold and the rest of the line in
// normal weight, lines wider than the text column continued on the next printed line without a
// number, and a footer with the program's internal name and version.
//
// The layout is in printer pixels; the fonts are "Courier New" of 9 points, the size of the
// screen font the editor shows.

#include <ctime>
#include <functional>
#include <string>

#include "platform/gfx/Printer.h"
#include "platform/ui/RichEdit.h"

namespace korvane {

class TSprache;

class TBlockPrintout {
  public:
    TBlockPrintout(std::string title, const ui::TRichEdit& editor, TSprache& language);

    void GetDialogInfo(int& minPage, int& maxPage, int& fromPage, int& toPage) const;
    void BeginPrinting(gfx::TPrinter& printer);
    bool PageExists(int page) const;
    void PrintOnePage(int page, gfx::TPrinter& printer);
    // Prints every page on `printer`, begun and ended here; an empty editor prints nothing.
    void Print(gfx::TPrinter& printer);

    int LinesPerPage() const { return linesPerPage_; }
    int LineHeight() const { return lineHeight_; }

    // The time printed in the header.
    std::function<std::tm()> Now;

  private:
    // An editor without text has no line to print.
    int EditorLines() const;
    // Cuts `line` to what fits in `width`; the rest goes to the pending rest.
    std::string FitLine(gfx::TCanvas& canvas, const std::string& line, int width);

    std::string title_;
    const ui::TRichEdit& editor_;
    TSprache& language_;
    int nextLine_ = 0;
    std::string pendingRest_;
    int linesPerPage_ = 0;
    int lineHeight_ = 10;
    gfx::TFont normal_;
    gfx::TFont bold_;
};

// The fonts of the lift tool's printouts: "Courier New" of 9 points, normal or bold.
gfx::TFont PrintoutFont(bool bold);

// The date and time of a printout's header: "%02i.%02i.%i %02i:%02i".
std::string PrintoutDate(const std::tm& time);

// The local time now.
std::tm LocalTimeNow();

}  // namespace korvane
