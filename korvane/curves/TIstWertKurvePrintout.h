#pragma once
// The printout of a curve window: two diagrams to a landscape page, each with its grid, a legend
// box per curve and its time labels below it, all on the paper, and a footer naming the source of
// the data, the date and the program's version. Coordinates are those of the screen (one unit per
// screen pixel) and scaled to the printer's pixels.

#include <string>
#include <vector>

#include "korvane/curves/CurveData.h"
#include "platform/gfx/Printer.h"
#include "platform/runtime/LocalTime.h"

namespace korvane {

class TSprache;

struct PrintedCurves {
    const CurveSetup* Setup = nullptr;
    const std::vector<nPktStruct>* Samples = nullptr;
    std::string FileName;  // empty: the data came from the drive
    bool Series207x = true;
    rt::LocalDateTime Printed;
};

// A printed diagram's grid: the spacing of its lines across and down, what is left over of its
// width and height after ten of each, and its top.
struct DiagramGrid {
    int gx = 1, gy = 1, rx = 0, ry = 0, top = 0;
    int Bottom() const { return top + 10 * gy; }
};

class TIstWertKurvePrintout {
  public:
    // The logical page is as many units wide as a screen of this width in pixels.
    static constexpr int kScreenWidth = 1056;

    TIstWertKurvePrintout(TSprache& language, PrintedCurves curves, gfx::TPrinter& printer);

    // Prints every page; the printer's document is begun and ended here.
    void Print();
    int PageCount() const;
    bool PageExists(int page) const { return page <= PageCount(); }
    // Prints the next diagram and, while the page holds fewer than two, the one after it.
    void PrintOnePage(gfx::TCanvas& page);

    // The logical page in screen pixels.
    int W() const { return w_; }
    int H() const { return h_; }

  private:
    // Diagram `d` with its top at `y0`, in the height `hd` that two diagrams share.
    void PrintDiagram(gfx::TCanvas& canvas, int d, int y0, int hd);
    // The points of curve `k` (scaled to the diagram's height) at its samples, in the diagram
    // of `grid` in the shared height `hd`.
    std::vector<gfx::TPoint> TracePoints(const CurveSlot& scaled, int k, const DiagramGrid& grid,
                                         int hd) const;
    // The legend box of the diagram's curve `c`: its designator and its limits.
    void PrintLegend(gfx::TCanvas& canvas, const CurveSlot& curve, int c, int y0);
    // The times below the diagram: 0, half and the whole of the measuring time.
    void PrintTimeLabels(gfx::TCanvas& canvas, int y0, int hd);
    void PrintFooter(gfx::TCanvas& canvas);
    // The height two diagrams share: both and their time labels end on the paper.
    int DiagramHeight() const;
    // The time labels' distance below the top of a diagram, for the shared height `hd`.
    int TimeLabelsY(int hd) const;
    // The window origin: logical y 0 lies a tenth of the page's height below its top.
    int OriginY() const;

    TSprache& language_;
    PrintedCurves curves_;
    gfx::TPrinter& printer_;
    int nextDiagram_ = 0;
    int lineHeight_ = 10;
    int w_ = 0, h_ = 0;
    // The logical y of the page's lower edge.
    int pageBottom_ = 0;
    double scaleX_ = 1.0, scaleY_ = 1.0;
};

}  // namespace korvane
