/*
 * Prints the value sheet on one landscape page: the recording header with the shown unit's text, a
 * framed table of that unit's values, and, when module 1 has a type, a grid of the power modules'
 * registers. Positions are fractions of the page width, and lines are multiples of the pitch from
 * ValueTableLinePitch. The grid has two bands, modules 1 to 8 above and 9 to 15 twenty lines
 * lower, each led by a caption column.
 */
#include "pultrix/recorder/ValuePrintout.h"

#include "pultrix/parameters/PrinterFonts.h"

namespace pultrix {

namespace {

// The page width at which the pitch is 1800 / (0.00067 x width) pixels, a sixth of an inch.
constexpr double kReferencePageWidth = 14000;
// The lower band of modules starts this many lines below the upper one.
constexpr int kLowerBandOffset = 20;
// Modules 9 to 15 take columns 1 to 7 of the lower band.
constexpr int kModulesPerUpperBand = 8;

bool Blank(const std::string& text) {
    return text.empty() || text == " ";
}

class ValuePage {
  public:
    ValuePage(gfx::TPrinter& printer, const ValuePrintout& printout)
        : canvas_(printer.Canvas()),
          printout_(printout),
          W_(printer.PageWidth()),
          H_(printer.PageHeight()),
          s_(static_cast<int>(static_cast<float>(W_ * 0.00067))),
          P_(PageFraction(W_, 0.08)),
          r_(ValueTableLinePitch(W_)) {}

    void Print() {
        canvas_.Font = PrinterFonts::Regular();
        canvas_.Font.Color = gfx::clBlack;
        canvas_.Pen.Color = gfx::clBlack;
        const int shown = printout_.shownUnit;
        const std::string unitText = ValuePrintoutUnitText(printout_, shown);
        // Where units 1 to 4 stand in the header.
        static constexpr double kUnitPlaces[4][2] = {
            {0.06, 0.076}, {0.06, 0.092}, {0.18, 0.076}, {0.18, 0.092}};
        std::vector<PlacedText> unitLines;
        // A shown unit outside 1 to 4 gets no header line and an empty unit text.
        if (shown >= 1 && shown <= 4)
            unitLines.push_back({kUnitPlaces[shown - 1][0], kUnitPlaces[shown - 1][1], unitText});
        DrawRecordingPageHeader(canvas_, W_, H_, printout_.header, unitLines);
        ValueTable(unitText);
        // Only module 1's type decides whether the grid is printed.
        if (!Blank(printout_.modules[0].type))
            ModuleGrid();
    }

  private:
    int Line(int n) const { return n * r_; }

    void Cell(int left, int right, int line) {
        // The frame spans from s_ above this line's text to s_ above the next, so stacked cells
        // share borders.
        const int top = Line(line) - s_;
        const int bottom = Line(line + 1) - s_;
        for (int x : {left, right}) {
            canvas_.MoveTo(x, top);
            canvas_.LineTo(x, bottom);
        }
        for (int y : {top, bottom}) {
            canvas_.MoveTo(left, y);
            canvas_.LineTo(right, y);
        }
    }

    void ValueTable(const std::string& unitText) {
        const int textX = PageFraction(W_, 0.145);
        canvas_.TextOut(textX, Line(8), printout_.header.unitCaption);
        canvas_.TextOut(textX, Line(9), unitText);
        const int left = PageFraction(W_, 0.05);
        const int middle = PageFraction(W_, 0.14);
        const int right = PageFraction(W_, 0.23);
        int line = 11;
        for (const ValuePrintout::Value& row : printout_.values) {
            canvas_.TextOut(PageFraction(W_, 0.055), Line(line), row.description);
            canvas_.TextOut(textX, Line(line), row.value + " " + row.unit);
            Cell(left, right, line);
            canvas_.MoveTo(middle, Line(line) - s_);
            canvas_.LineTo(middle, Line(line + 1) - s_);
            ++line;
        }
    }

    // One column of the grid: the row captions (module 0) or a module's values.
    void Column(int module, int column, int band) {
        // With a page 14000 wide, column 3's text starts near 3430 + 3 × 1120.
        const int textX = PageFraction(W_, 0.245) + P_ * column;
        const int left = PageFraction(W_, 0.24) + P_ * column;
        const int right = PageFraction(W_, 0.32) + P_ * column;
        for (int z = 1; z <= ValuePrintout::kRegisterRows; ++z) {
            const int line = band + z + 10;
            if (module == 0) {
                canvas_.TextOut(textX, Line(line), printout_.rowCaptions[z - 1]);
            } else {
                const ValuePrintout::Module& m = printout_.modules[module - 1];
                if (z == 1) {
                    canvas_.TextOut(textX, Line(band + 8), "PEBB " + std::to_string(module));
                    canvas_.TextOut(textX, Line(band + 9), m.type);
                    canvas_.TextOut(textX, Line(band + 10), m.build);
                }
                // A module with a blank type keeps its frames but shows no values.
                if (!Blank(m.type)) {
                    const ValuePrintout::Value& reg = m.registers[z - 1];
                    const int x = z == 8 ? PageFraction(W_, 0.241) + P_ * column : textX;
                    canvas_.TextOut(x, Line(line), reg.value + " " + reg.unit);
                }
            }
            Cell(left, right, line);
        }
    }

    void ModuleGrid() {
        Column(0, 0, 0);
        for (int module = 1; module <= ValuePrintout::kModules; ++module) {
            const bool upper = module <= kModulesPerUpperBand;
            Column(module, upper ? module : module - kModulesPerUpperBand,
                   upper ? 0 : kLowerBandOffset);
        }
        Column(0, 0, kLowerBandOffset);
    }

    gfx::TCanvas& canvas_;
    const ValuePrintout& printout_;
    int W_;
    int H_;
    int s_;
    int P_;
    int r_;
};

}  // namespace

std::string ValuePrintoutUnitText(const ValuePrintout& printout, int unit) {
    if (unit < 1 || unit > 4)
        return {};
    const ValuePrintout::Unit& u = printout.units[static_cast<std::size_t>(unit - 1)];
    std::string text = RecordingUnitText(u.deviceName, u.type, {});
    // Unit 1 falls back to the identity type when its composed text is blank; the brand key check
    // below overrides even that.
    if (unit == 1 && Blank(text))
        text = printout.unit1IdentityType;
    if (printout.brandKey == "ZEMA")
        text = u.type;
    return text;
}

int ValueTableLinePitch(int pageWidth) {
    // The reference pitch is 1800 / 9.38, about 191.9. A page 7000 wide gives 95.95, cut to 95.
    const double referencePitch = 1800.0 / (kReferencePageWidth * 0.00067);
    return static_cast<int>(referencePitch * pageWidth / kReferencePageWidth);
}

void PrintValues(gfx::TPrinter& printer, const ValuePrintout& printout) {
    // The page is built inside the callback, so it reads the printer's canvas and size when
    // PrintLandscapeDocument calls it.
    PrintLandscapeDocument(printer, [&] { ValuePage(printer, printout).Print(); });
}

}  // namespace pultrix
