/*
 * Performs one live scroll step. LiveStep clears both hidden buffers and copies each plot's curve
 * area into its buffer, shifted left by the zoom. It then clears the plots' label strips and draws
 * each active unit's rows and, with the PEBB view ticked, each present module's registers. Finally
 * it copies the buffers back. Curve pieces go into the buffers at their right end, and labels go
 * straight onto the label strips, which the final copy leaves untouched. Trip and bit rows draw on
 * the digital side; analog rows and module registers draw on the analog side.
 */
#include "pultrix/plot/LivePlot.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include "pultrix/description/NumberFromText.h"
#include "pultrix/plot/DrawingRules.h"

namespace pultrix::plot {

namespace {

// The part of `picture` inside `area`, as a bitmap of the area's size.
gfx::Bitmap AreaOf(const gfx::Bitmap& picture, const gfx::TRect& area) {
    // The output always has the area's size, even where the area lies outside the picture; those
    // pixels keep the bitmap's initial contents.
    gfx::Bitmap out(std::max(area.Width(), 0), std::max(area.Height(), 0));
    // The copy is limited to the picture's bounds. For example, area columns 0 to 760 of an
    // 800-wide picture copy all 760 columns of each row.
    const int right = std::min(area.Right, picture.Width());
    const int bottom = std::min(area.Bottom, picture.Height());
    for (int y = std::max(area.Top, 0); y < bottom; ++y) {
        const int left = std::max(area.Left, 0);
        // left does not depend on y, so when it reaches right no row has anything to copy.
        if (left >= right)
            break;
        // Picture pixel (x, y) lands at (x - Left, y - Top) of the output.
        std::copy(
            picture.Data() + static_cast<std::size_t>(y) * picture.Width() + left,
            picture.Data() + static_cast<std::size_t>(y) * picture.Width() + right,
            out.Data() + static_cast<std::size_t>(y - area.Top) * out.Width() + (left - area.Left));
    }
    return out;
}

// Copies area `from` of `source`'s picture to (x, y) of `target`'s canvas.
void CopyArea(const PlotSurface& source, const gfx::TRect& from, gfx::TCanvas& target, int x,
              int y) {
    // With no picture or an empty area nothing is copied, and the target keeps what it has, here
    // the background fill.
    if (!source.picture || from.Width() <= 0 || from.Height() <= 0)
        return;
    // With zoom 2, plot column 2 lands in buffer column 0 and columns 0 and 1 fall off. The last 2
    // columns of the buffer's plot area stay background, and the new piece fills them.
    target.Draw(x, y, AreaOf(*source.picture, from));
}

// Holds the four canvases of one step. Missing surfaces resolve to the shared NullCanvas, so
// drawing on them costs nothing.
class LiveStep {
  public:
    LiveStep(const PlotView& view, const PlotStyle& style, PlotSurfaces& surfaces,
             const PlotTables& tables)
        : style_(style),
          surfaces_(surfaces),
          tables_(tables),
          analog_(CanvasOf(surfaces.analog)),
          digital_(CanvasOf(surfaces.digital)),
          analogBuffer_(CanvasOf(surfaces.analogBuffer)),
          digitalBuffer_(CanvasOf(surfaces.digitalBuffer)),
          zoom_(view.zoom),
          height_(static_cast<std::int16_t>(surfaces.analog.height)) {}

    void Run(const LiveSources& sources) {
        const int width = surfaces_.analog.width;
        const int height = surfaces_.analog.height;
        // Both rectangles come from the analog plot's width and serve the digital plot too. For
        // example, width 800 gives curve columns 0 to 759 and label columns 760 to 799.
        const gfx::TRect plotArea{0, 0, width - kLabelStripWidth, height};
        const gfx::TRect labelStrip{width - kLabelStripWidth, 0, width, height};
        // The batch lives until Run returns, so it also covers the final copies back to the plots.
        const CanvasBatch batch{&analog_, &digital_, &analogBuffer_, &digitalBuffer_};
        // The analog pen width comes from the style; digital pieces are always 1 pixel wide.
        analogBuffer_.Pen.Width = style_.PenWidth();
        digitalBuffer_.Pen.Width = 1;
        // The fill comes before the shifted copy, so the columns the copy leaves uncovered are
        // background.
        for (gfx::TCanvas* buffer : {&analogBuffer_, &digitalBuffer_}) {
            buffer->Brush.Color = style_.background;
            buffer->Brush.Style = gfx::BrushStyle::Solid;
            buffer->FillRect(plotArea);
        }
        // Column x of a plot lands in column x - z of its buffer.
        CopyArea(surfaces_.analog, plotArea, analogBuffer_, -zoom_, 0);
        CopyArea(surfaces_.digital, plotArea, digitalBuffer_, -zoom_, 0);
        // Labels are drawn straight onto the plots, so the strips are cleared there rather than in
        // the buffers.
        for (gfx::TCanvas* plot : {&analog_, &digital_}) {
            plot->Brush.Color = style_.background;
            plot->Brush.Style = gfx::BrushStyle::Solid;
            plot->FillRect(labelStrip);
        }

        for (int k = 1; k <= kUnitCount; ++k) {
            const CurveRows* rows = tables_.units[static_cast<std::size_t>(k - 1)];
            // A unit draws only with its Activate tick and a table. Row 0 holds the headings, so
            // the loop starts at row 1.
            if (!sources.unitActive[static_cast<std::size_t>(k - 1)] || !rows)
                continue;
            for (int r = 1; r < rows->RowCount(); ++r)
                UnitRow(k, *rows, r);
        }
        for (int m = 1; m <= kPowerModuleCount; ++m) {
            const CurveRows* rows = tables_.modules[static_cast<std::size_t>(m - 1)];
            // The PEBB tick gates all modules at once, and a null entry means the module is not
            // present.
            if (sources.pebbView && rows)
                ModuleLiveStep(*rows);
        }

        // Only the plot area is copied back, which keeps the labels drawn in the strip during this
        // step.
        CopyArea(surfaces_.digitalBuffer, plotArea, digital_, 0, 0);
        CopyArea(surfaces_.analogBuffer, plotArea, analog_, 0, 0);
    }

  private:
    void UnitRow(int unit, const CurveRows& rows, int r) {
        // Only rows with Draw "ON" and a Colour cell other than "0" are drawn.
        if (rows.Cell(kRecDraw, r) != "ON" || rows.Cell(kRecColor, r) == "0")
            return;
        try {
            // The checks run in order: a trip flag comes first, then any Digital cell other than
            // "N" means bits, and the rest are analog rows labelled with value, prefix and unit.
            if (rows.Cell(kRecTrip, r) == "Y")
                TripPiece(rows, r);
            else if (rows.Cell(kRecDigital, r) != "N")
                BitPieces(unit, rows, r);
            else
                AnalogPiece(rows, r, rows.Cell(kRecValue, r), rows.Cell(kRecOld, r),
                            rows.Cell(kRecValue, r) + rows.Cell(kRecUnitPrefix, r) +
                                rows.Cell(kRecUnit, r));
        } catch (const std::exception&) {
            // A cell that is no number: this row's piece is left out, the step goes on.
        }
    }

    // With width 800 and zoom 3, the piece runs from column 757 to column 760.
    int PieceStart(const PlotSurface& plot) const { return plot.width - kLabelStripWidth - zoom_; }
    int PieceEnd(const PlotSurface& plot) const { return plot.width - kLabelStripWidth; }

    void TripPiece(const CurveRows& rows, int r) {
        digitalBuffer_.Pen.Color = ColorOf(rows.Cell(kRecColor, r));
        const std::int64_t max = NumberFromText(rows.Cell(kRecMax, r));
        // A Raw cell other than "0" raises the line by Min + 1 pixels; otherwise the line sits on
        // the base row.
        const std::int64_t raised = rows.Cell(kRecRaw, r) != "0"
                                        ? std::int64_t{NumberFromText(rows.Cell(kRecMin, r))} + 1
                                        : 0;
        // For example, Max 10, Raw "1" and Min 2 give 207 - 20 - 3 = 184. The sum is taken in 64
        // bits, and Pixel then limits it.
        const int y = Pixel(207 - 2 * max - raised);
        Segment(digitalBuffer_, PieceStart(surfaces_.digital), y, PieceEnd(surfaces_.digital), y);
    }

    // Unit 1 has its own pitch, a step height limited to 2 to 10 pixels and bit labels.
    void BitPieces(int unit, const CurveRows& rows, int r) {
        const gfx::TColor color = ColorOf(rows.Cell(kRecColor, r));
        digitalBuffer_.Pen.Color = color;
        const bool first = unit == 1;
        if (first) {
            digital_.Font.Color = color;
            digital_.Font.Size = 4;
        }
        const std::int64_t min = NumberFromText(rows.Cell(kRecMin, r));
        const std::int64_t max = NumberFromText(rows.Cell(kRecMax, r));
        // Unit 1 clamps Min to 1..9, so its step is 2 to 10 pixels, with Min 0 giving 2. Other
        // units use Min + 1 unclamped.
        const std::int64_t step = (first ? std::clamp<std::int64_t>(min, 1, 9) : min) + 1;
        const std::int64_t pitch = first ? 13 : 10;
        const std::string& value = rows.Cell(kRecValue, r);
        const std::string& old = rows.Cell(kRecOld, r);
        ForEachShownBit(value, [&](int j, int n, char c) {
            // For the nth shown bit with pitch 13 and Max 5, the low row is 13n - 10 + 197, so n =
            // 2 gives 213. The line is raised by step when the Old text had 'H' at that position;
            // a position past Old's end counts as low.
            const std::int64_t low = pitch * n - 2 * max + 197;
            const bool wasHigh =
                j <= static_cast<int>(old.size()) && old[static_cast<std::size_t>(j - 1)] == 'H';
            const int y = Pixel(wasHigh ? low - step : low);
            Segment(digitalBuffer_, PieceStart(surfaces_.digital), y, PieceEnd(surfaces_.digital),
                    y);
            // Unit 1 labels each shown bit as "D<position>:<character>", 9 rows above its low
            // line, in the label strip; for example "D3:H".
            if (first)
                digital_.TextOut(surfaces_.digital.width - 38, Pixel(13 * n - 2 * max + 188),
                                 "D" + std::to_string(j) + ":" + std::string(1, c));
        });
    }

    // The piece from the old value to the new one, and the label beside its end.
    void AnalogPiece(const CurveRows& rows, int r, const std::string& value, const std::string& old,
                     const std::string& label) {
        const gfx::TColor color = ColorOf(rows.Cell(kRecColor, r));
        analogBuffer_.Pen.Color = color;
        const AnalogScale scale = ScaleOf(rows.Cell(kRecMin, r), rows.Cell(kRecMax, r));
        // The old text goes through AsPrevious, so a leading '-' on a unipolar row reads as '+'.
        // The value doubles as its own sign text.
        const std::optional<PieceRows> rowsOf =
            AnalogPieceRows(scale, AsPrevious(old, scale.bipolar), value, value, height_);
        // A piece with no rows draws neither a segment nor a label.
        if (!rowsOf)
            return;
        Segment(analogBuffer_, PieceStart(surfaces_.analog), rowsOf->from,
                PieceEnd(surfaces_.analog), rowsOf->to);
        // The label sits 5 rows above the piece's end, inside the label strip.
        Label(analog_, surfaces_.analog.width - 38, rowsOf->to - 5, label, color);
    }

    void ModuleLiveStep(const CurveRows& rows) {
        // Registers 1 to moduleRegisterCount are walked whatever the table's row count. Unlike
        // unit rows, Draw is not checked here; an empty Colour cell is what skips a register.
        for (int r = 1; r <= tables_.moduleRegisterCount; ++r) {
            if (rows.Cell(kRecColor, r).empty())
                continue;
            // With Trip "H", only the first character of Value and Old is read as the number,
            // while the label still shows the full value.
            const bool state = rows.Cell(kRecTrip, r) == "H";
            const std::string& value = rows.Cell(kRecValue, r);
            const std::string& old = rows.Cell(kRecOld, r);
            try {
                // Any exception in this register's cells skips only this register, and the loop
                // goes on.
                AnalogPiece(rows, r, state ? value.substr(0, 1) : value,
                            state ? old.substr(0, 1) : old, value + rows.Cell(kRecUnit, r));
            } catch (const std::exception&) {
            }
        }
    }

    const PlotStyle& style_;
    PlotSurfaces& surfaces_;
    const PlotTables& tables_;
    gfx::TCanvas& analog_;
    gfx::TCanvas& digital_;
    gfx::TCanvas& analogBuffer_;
    gfx::TCanvas& digitalBuffer_;
    std::int16_t zoom_;
    std::int16_t height_;
};

}  // namespace

// Each call builds a fresh LiveStep, so nothing carries from one step to the next except the
// surfaces' pictures.
void PlotLiveTraces(const PlotView& view, const PlotStyle& style, PlotSurfaces& surfaces,
                    const PlotTables& tables, const LiveSources& sources) {
    LiveStep(view, style, surfaces, tables).Run(sources);
}

}  // namespace pultrix::plot
