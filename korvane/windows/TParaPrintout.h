#pragma once
// The printout of a parameter editor's list in its on-screen form: a header row on every page,
// the description, the set's file and the drive model on the first page, then one printed line
// per list line with the list's columns placed by its tab stops scaled to the page, and a
// version footer. Rows are one line of "Courier New" high; positions are fractions of the page
// width, so the layout is the same on every printer.
#include <array>
#include <string>
#include <vector>

#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TSprache.h"
#include "platform/gfx/Printer.h"
#include "platform/runtime/LocalTime.h"

namespace korvane {

// What is printed: the list's lines and tab stops (dialog units, ended by -1), whether lines
// come in groups of five after an empty row (207x), and the edited file (empty: the drive).
struct ParaPrintout {
    std::vector<std::string> lines;
    std::array<int, 10> tabStops{-1};
    bool lineGroups = false;
    std::string fileName;
};

class TParaPrintout {
  public:
    // A page cap that ends a runaway job.
    static constexpr int kMaxPages = 2000;

    TParaPrintout(TSprache& language, const TSystemSettings& settings, ParaPrintout source,
                  rt::LocalDateTime printed);

    // Prints every page into one document; an empty list prints nothing. The number of pages.
    int Print(gfx::TPrinter& printer);

    // The print positions of the tab stops on a page `width` wide: every stop but the last,
    // scaled so that the last stop maps to the right edge, after a left margin of a tenth.
    static std::vector<int> TabPositions(const std::array<int, 10>& tabStops, int width);

  private:
    void PrintOnePage(gfx::TCanvas& canvas, int page, int width);
    // The title, the date and the page number (on the first page also the description, the file
    // and the model); the row below them.
    int PrintHeading(gfx::TCanvas& canvas, int page, int width);
    // The lines that fit from row `y` on, from where the last page ended.
    void PrintLines(gfx::TCanvas& canvas, int y, int width);
    void Row(gfx::TCanvas& canvas, int row, int x, const std::string& text, bool bold);
    void TabbedText(gfx::TCanvas& canvas, int row, int x, const std::string& text,
                    const std::vector<int>& tabs);

    TSprache& language_;
    const TSystemSettings& settings_;
    ParaPrintout source_;
    rt::LocalDateTime printed_;
    int lineHeight_ = 10;
    int linesPerPage_ = 0;
    std::size_t nextLine_ = 0;
};

// Prints the list for the editor's print command.
void PrintParaPrintout(gfx::TPrinter& printer, const ParaPrintout& source, TSprache& language,
                       const TSystemSettings& settings);

}  // namespace korvane
