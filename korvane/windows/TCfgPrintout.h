#pragma once
// The printout of a configuration file: every entry, section after section, as a table in a
// fixed-pitch font, with a header (file name, date, page), a column header, entries in groups of
// five, an end note after the last section and a version footer. It reads the entries through the
// configuration editor, so pending changes are printed too, and leaves the editor as it found it.

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/Printer.h"

namespace korvane {

class TCfgEditorDialog;
class TSprache;

class TCfgPrintout {
  public:
    TCfgPrintout(std::string title, TCfgEditorDialog& editor, TSprache& language);

    void BeginPrinting(gfx::TPrinter& printer);
    bool PageExists(int page);
    void PrintOnePage(int page, gfx::TPrinter& printer);
    void EndPrinting();
    // Prints every page on `printer` in the orientation set on it, begun and ended here.
    void Print(gfx::TPrinter& printer);

    int LinesPerPage() const { return linesPerPage_; }
    const std::string& Title() const { return title_; }

    std::function<std::tm()> Now;

  private:
    std::string EntryLine();
    // The page's steps: the file's name, the date and the page number above the column
    // heading; the entries that fit from where the last page ended (the end note made pending
    // after the last), returning the line below them; the version line at the page's foot.
    void PrintHeading(gfx::TCanvas& canvas, int page, int W);
    int PrintEntries(gfx::TCanvas& canvas, int left);
    void PrintFooter(gfx::TCanvas& canvas, int W);
    void TabbedText(gfx::TCanvas& canvas, int x, int y, const std::string& text);

    std::string title_;
    TCfgEditorDialog& editor_;
    TSprache& language_;
    int section_ = 1;
    int index_ = 0;
    bool done_ = false;
    bool notePending_ = false;
    int savedSection_ = 1;
    std::string savedKey_;
    int lineHeight_ = 10;
    int linesPerPage_ = 0;
    std::vector<int> stops_;
};

}  // namespace korvane
