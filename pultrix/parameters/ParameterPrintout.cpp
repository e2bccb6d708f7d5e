#include "pultrix/parameters/ParameterPrintout.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <vector>

#include "pultrix/description/NumberFromText.h"
#include "pultrix/description/TextFields.h"
#include "pultrix/parameters/PrinterFonts.h"
#include "pultrix/parameters/ValuesEqual.h"

namespace pultrix {

namespace {

namespace field = parameter_field;

constexpr int kFirstPageLineLimit = 64;
constexpr int kLaterPageLineLimit = 74;
constexpr int kFramePenWidth = 20;

enum class SetLayout { Four, One, None };

// Reads the count with blanks around it ignored: " 4 " gives Four, "1" gives One, while "", "2" or
// "4a" give None.
SetLayout LayoutOfCount(const std::string& count) {
    const auto first = count.find_first_not_of(' ');
    const auto last = count.find_last_not_of(' ');
    int sets = 0;
    if (first != std::string::npos) {
        const char* begin = count.data() + first;
        const char* end = count.data() + last + 1;
        const auto [stop, error] = std::from_chars(begin, end, sets);
        // Trailing characters that are not digits make the count 0, so that text prints no set
        // values.
        if (error != std::errc() || stop != end)
            sets = 0;
    }
    return sets == 4 ? SetLayout::Four : sets == 1 ? SetLayout::One : SetLayout::None;
}

// Layout units to printer pixels: about 9918 units make the page's width. Each length is
// truncated on its own, so sums of lengths add truncated numbers.
class LayoutUnits {
  public:
    explicit LayoutUnits(int pageWidth) {
        // A zero width would make k_ infinite and every position 0.
        if (pageWidth <= 0)
            throw std::runtime_error("The printer reports no page width");
        // units / k_ equals units * pageWidth * 0.00010083. For a width of 4960 pixels, u(250) =
        // 125.03, truncated to 125.
        k_ = static_cast<float>(1.0 / (pageWidth * 0.00010083));
    }
    int operator()(int units) const { return static_cast<int>(units / static_cast<double>(k_)); }

  private:
    float k_ = 1;
};

// The table's columns for one print-set count, in printer pixels: where each column's texts
// start and the vertical rules between the columns. A column's texts end at the rule of the
// column to its right.
struct TableColumns {
    TableColumns(const LayoutUnits& u, SetLayout sets) : u(u), sets(sets) {}

    const LayoutUnits& u;
    SetLayout sets;
    // Default member initializers run in declaration order, so X0 and CW can call u because u is
    // declared before them.
    int X0 = u(250);
    int CW = u(1200);

    int HeadingMenuX() const { return X0 + u(150); }
    int MenuX(int level) const { return u(300) * level + X0 - u(200); }
    int NameX() const { return X0 + u(1400); }
    int DefaultX() const { return sets == SetLayout::One ? X0 + u(5100) : X0 + u(2600); }
    // Set k from 0 (A).
    int SetX(int k) const {
        // With four sets, set k stands (k + 1) column widths right of the default column: A at one
        // CW, D at four, and the unit at five.
        return sets == SetLayout::One ? X0 + u(6875) : X0 + u(2600) + (k + 1) * CW;
    }
    int UnitX() const { return X0 + u(2600) + 5 * CW; }
    int Left() const { return X0 + u(100); }
    int Right() const { return X0 + u(9100); }
    int SetCount() const {
        return sets == SetLayout::Four ? ParameterTable::kSetCount : sets == SetLayout::One ? 1 : 0;
    }

    // The rules left of the name, the default, set k and the unit.
    int NameRule() const { return X0 + u(1350); }
    int DefaultRule() const { return sets == SetLayout::One ? X0 + u(5000) : X0 + u(2550); }
    int SetRule(int k) const {
        // Each rule lies u(50) left of its column's text start, in both layouts.
        return sets == SetLayout::One ? X0 + u(6775) : X0 + u(2550) + (k + 1) * CW;
    }
    int UnitRule() const { return X0 + u(2550) + 5 * CW; }

    // Where the texts of each column end.
    int MenuEnd() const { return NameRule(); }
    // Without sets neither the default rule nor the set rules are drawn, so the name runs up to
    // the unit's rule.
    int NameEnd() const { return SetCount() > 0 ? DefaultRule() : UnitRule(); }
    int DefaultEnd() const { return SetRule(0); }
    // The last set ends at the unit's rule: set D with four sets, set A with one.
    int SetEnd(int k) const { return k + 1 < SetCount() ? SetRule(k + 1) : UnitRule(); }
    int UnitEnd() const { return Right(); }

    // Gives 9 rules with four sets, 6 with one, and 4 without sets.
    std::vector<int> VerticalRules() const {
        std::vector<int> rules = {Left(), NameRule()};
        if (SetCount() > 0) {
            rules.push_back(DefaultRule());
            for (int k = 0; k < SetCount(); ++k)
                rules.push_back(SetRule(k));
        }
        rules.push_back(UnitRule());
        rules.push_back(Right());
        return rules;
    }
};

class ParameterPages {
  public:
    ParameterPages(gfx::TPrinter& printer, const ParameterTable& table,
                   const ParameterDescriptions& descriptions, const ParameterPrintout& printout)
        : printer_(printer),
          table_(table),
          descriptions_(descriptions),
          printout_(printout),
          u_(printer.PageWidth()),
          columns_(u_, LayoutOfCount(printout.printSetCount)) {}

    void Print() {
        gfx::TCanvas& canvas = printer_.Canvas();
        canvas.Font = PrinterFonts::Regular();
        Header();
        // Header leaves the pen at the frame's width; the table's rules are drawn 1 pixel wide.
        canvas.Pen.Width = 1;
        // top_ has to be set before LineLimit, which reads it.
        top_ = u_(2080);
        limit_ = LineLimit(kFirstPageLineLimit);
        HeadingRow();
        const int rows = PrintableRowCount(table_, descriptions_);
        for (int row = 1; row <= rows; ++row) {
            if (Selected(row))
                PrintRow(row);
            // Checked after every row, printed or not. line_ only grows when a row prints, so a
            // page break follows only the row that filled the last line.
            if (line_ == limit_)
                NextPage();
        }
        CloseTable();
    }

  private:
    gfx::TCanvas& Canvas() { return printer_.Canvas(); }

    // A text of a column that ends at `end`: what would run past it is left out.
    void Text(int x, int end, int y, const std::string& text, const gfx::TFont& font) {
        Canvas().Font = font;
        Canvas().TextOutClipped(x, y, text, end);
    }
    void Line(int x1, int y1, int x2, int y2) {
        Canvas().MoveTo(x1, y1);
        Canvas().LineTo(x2, y2);
    }

    // The smaller of the page's line limit and the lines whose closing rule still lies on the
    // printable area; at least one row per page.
    int LineLimit(int pageLimit) const {
        // With limit L, the closing rule lies at top_ + L * Y0 - u(30). This is the largest L for
        // which that rule still lies within PageHeight - 1.
        const int fitting = (printer_.PageHeight() - 1 - top_ + u_(30)) / Y0();
        return std::max(2, std::min(pageLimit, fitting));
    }

    int Y0() const { return u_(180); }

    // The header's blocks stand side by side inside the frame: the company, the project, the
    // unit and the date; each block's texts end where the next block begins.
    void Header() {
        const ParameterPrintHeader& h = printout_.header;
        const int X0 = columns_.X0;
        const int Y0 = this->Y0();
        const gfx::TFont caption = PrinterFonts::BoldUnderline();
        const gfx::TFont regular = PrinterFonts::Regular();
        const int companyX = X0 + u_(200);
        const int projectX = X0 + u_(2500);
        const int unitX = X0 + u_(4500);
        const int dateX = X0 + u_(6000);
        const int frameRight = X0 + u_(7300);
        Text(unitX, dateX, Y0, h.unitCaption, caption);
        Text(unitX, dateX, Y0 + u_(200), h.typeText, regular);
        Text(unitX, dateX, Y0 + u_(400), h.softwareVersion, regular);
        Text(unitX, dateX, Y0 + u_(600), h.serialCaption, caption);
        Text(unitX, dateX, Y0 + u_(800), h.serialNumber, regular);
        Text(dateX, frameRight, Y0, h.date, regular);
        if (printout_.logo.picture) {
            // A tall logo takes about three header lines of height, a short one about one.
            const int bottom = Y0 + u_(printout_.logo.tall ? 554 : 159);
            Canvas().StretchDraw({u_(7590), Y0 - u_(39), u_(9244), bottom},
                                 *printout_.logo.picture);
        }
        Canvas().Pen.Width = kFramePenWidth;
        Canvas().Pen.Color = gfx::clBlack;
        const int left = X0 + u_(100);
        const int top = Y0 - u_(30);
        // Uses eight times the truncated Y0, which can differ by a few pixels from u(1440).
        const int bottom = 8 * Y0 - u_(30);
        Canvas().MoveTo(left, top);
        Canvas().LineTo(frameRight, top);
        Canvas().LineTo(frameRight, bottom);
        Canvas().LineTo(left, bottom);
        Canvas().LineTo(left, top);
        Text(companyX, projectX, Y0, h.companyCaption, caption);
        // Offsets for the six company texts, in the order of the header's company array; the loop
        // runs over that array's size.
        const int companyLines[] = {200, 367, 533, 700, 867, 1033};
        for (std::size_t i = 0; i < h.company.size(); ++i)
            Text(companyX, projectX, Y0 + u_(companyLines[i]), h.company[i], regular);
        Text(projectX, unitX, Y0, h.projectCaption, caption);
        Text(projectX, unitX, Y0 + u_(200), h.projectName, regular);
        Text(projectX, unitX, Y0 + u_(400), h.applicationCaption, caption);
        Text(projectX, unitX, Y0 + u_(600), h.application, regular);
        Text(projectX, unitX, Y0 + u_(800), h.commissionCaption, caption);
        Text(projectX, unitX, Y0 + u_(1000), h.commissionedBy, regular);
        Canvas().Font = regular;
    }

    // The rules around one table line whose texts stand at y.
    void RuleLine(int y) {
        // Draws the line's top rule and the vertical rules down to where the next line's top rule
        // goes. CloseTable draws the last bottom rule.
        const int top = y - u_(30);
        Line(columns_.Left(), top, columns_.Right(), top);
        for (int x : columns_.VerticalRules())
            Line(x, top, x, y + Y0() - u_(30));
    }

    void HeadingRow() {
        const auto& texts = printout_.headings;
        const gfx::TFont bold = PrinterFonts::Bold();
        // Headings 0 to 3 are menu, name, unit and default; 4 to 7 are sets A to D, and only as
        // many of those as SetCount are printed.
        Text(columns_.HeadingMenuX(), columns_.MenuEnd(), top_, texts[0], bold);
        Text(columns_.NameX(), columns_.NameEnd(), top_, texts[1], bold);
        Text(columns_.UnitX(), columns_.UnitEnd(), top_, texts[2], bold);
        if (columns_.SetCount() > 0) {
            Text(columns_.DefaultX(), columns_.DefaultEnd(), top_, texts[3], bold);
            for (int k = 0; k < columns_.SetCount(); ++k)
                Text(columns_.SetX(k), columns_.SetEnd(k), top_,
                     texts[static_cast<std::size_t>(4 + k)], bold);
        }
        Canvas().Font = PrinterFonts::Regular();
        RuleLine(top_);
    }

    const std::string& Value(int set, int row) const {
        return table_.Cell(ParameterTable::kFirstValueColumn + set, row);
    }
    const std::string& Default(int row) const { return table_.Cell(3, row); }

    bool Changed(int row) const {
        // With no set layout there are no values to compare, so no row counts as changed.
        for (int k = 0; k < columns_.SetCount(); ++k)
            if (!ValuesEqual(Default(row), Value(k, row)))
                return true;
        return false;
    }

    bool Selected(int row) const {
        const std::string& line = descriptions_.DataLine(row);
        const ParameterPrintOptions& options = printout_.options;
        // Factory rows ("Y") and read-only rows (write order "0") are dropped unless their option
        // is set.
        if (CsvField(line, field::kFactory, true) == "Y" && !options.factoryValues)
            return false;
        if (CsvField(line, field::kWriteOrder, true) == "0" && !options.readOnlyValues)
            return false;
        // With changesOnly and no set layout, no row is selected.
        return Changed(row) || !options.changesOnly;
    }

    void PrintRow(int row) {
        const std::string& line = descriptions_.DataLine(row);
        // line_ counts lines below the heading, so the first row stands Y0 below top_.
        const int y = top_ + line_ * Y0();
        const gfx::TFont regular = PrinterFonts::Regular();
        // A level beyond any menu depth places the text off the page anyway; the clamp keeps
        // the position arithmetic in range.
        const int level =
            std::clamp<int>(NumberFromText(CsvField(line, field::kLevel, true)), -100, 100);
        Text(columns_.MenuX(level), columns_.MenuEnd(), y, CsvField(line, field::kMenu, true),
             regular);
        Text(columns_.NameX(), columns_.NameEnd(), y, table_.Cell(1, row), regular);
        if (columns_.SetCount() > 0)
            Text(columns_.DefaultX(), columns_.DefaultEnd(), y, Default(row), regular);
        Text(columns_.UnitX(), columns_.UnitEnd(), y, table_.Cell(2, row), regular);
        const bool readOnly = CsvField(line, field::kWriteOrder, true) == "0";
        for (int k = 0; k < columns_.SetCount(); ++k) {
            // A read-only value is never printed in bold, even when it differs from the default.
            const bool changed = !ValuesEqual(Default(row), Value(k, row)) && !readOnly;
            Text(columns_.SetX(k), columns_.SetEnd(k), y, Value(k, row),
                 changed ? PrinterFonts::Bold() : regular);
            // Resets the font after a bold value, so later texts of the line are not drawn bold.
            Canvas().Font = regular;
        }
        RuleLine(y);
        ++line_;
    }

    void CloseTable() {
        // Lies where the next line's top rule would stand: the bottom of the last line drawn.
        const int y = top_ + line_ * Y0() - u_(30);
        Line(columns_.Left(), y, columns_.Right(), y);
    }

    void NextPage() {
        CloseTable();
        line_ = 1;
        top_ = u_(200);
        // top_ is set before this call so the limit is measured from the new page's top.
        limit_ = LineLimit(kLaterPageLineLimit);
        printer_.NewPage();
        HeadingRow();
    }

    gfx::TPrinter& printer_;
    const ParameterTable& table_;
    const ParameterDescriptions& descriptions_;
    const ParameterPrintout& printout_;
    LayoutUnits u_;
    TableColumns columns_;
    int top_ = 0;
    int line_ = 1;
    int limit_ = kFirstPageLineLimit;
};

}  // namespace

int PrintableRowCount(const ParameterTable& table, const ParameterDescriptions& descriptions) {
    // RowCount - 1 leaves out the heading row. The max keeps an empty table, whose row count would
    // give -1, at 0.
    return std::max(0, std::min(table.RowCount() - 1, descriptions.ParameterCount()));
}

void PrintParameterTable(gfx::TPrinter& printer, const ParameterTable& table,
                         const ParameterDescriptions& descriptions,
                         const ParameterPrintout& printout) {
    printer.SetOrientation(gfx::TPrinterOrientation::Portrait);
    printer.BeginDoc();
    try {
        // Header, rows and page breaks are all drawn inside this document.
        ParameterPages(printer, table, descriptions, printout).Print();
    } catch (...) {
        // A throw anywhere while drawing aborts the document instead of ending it, then passes the
        // exception on.
        printer.Abort();
        throw;
    }
    // Reached only when every page was drawn.
    printer.EndDoc();
}

}  // namespace pultrix
