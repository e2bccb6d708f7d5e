/*
 * Draws the overview strip. DrawOverviewStrip decides which sources are present and fits the
 * loaded sample count to the strip's width with SqueezeOf. It then fills the strip, draws the view
 * marker from MarkerColumn, and has StripRenderer walk all present sample lists together. The
 * renderer keeps its own previous and current texts for each row of each source, so each line runs
 * from the value last drawn to the current one.
 */
#include "pultrix/plot/OverviewStrip.h"

#include <exception>

#include "platform/text/NumberText.h"
#include "pultrix/description/UnitPrefix.h"
#include "pultrix/plot/DrawingRules.h"
#include "pultrix/plot/SourceTexts.h"

namespace pultrix::plot {

std::optional<Squeeze> SqueezeOf(std::int32_t loadedLines, int stripWidth) {
    if (loadedLines < 1 || stripWidth < 1)
        return std::nullopt;
    // For example, 1000 lines in 300 columns give step 1000 / 300 + 1 = 4 and width 1, so about
    // 250 columns are used.
    if (loadedLines >= stripWidth)
        return Squeeze{loadedLines / stripWidth + 1, 1};
    // For example, 120 lines in 300 columns give step 1 and width 300 / 120 = 2.
    return Squeeze{1, stripWidth / loadedLines};
}

std::int64_t MarkerColumn(const PlotView& view, const Squeeze& squeeze, int stripWidth,
                          int analogWidth) {
    // A zoom below 1 is taken as 1, so the divisions below never divide by zero.
    const std::int64_t z = std::max<std::int16_t>(view.zoom, 1);
    const std::int64_t middle = std::int64_t{view.firstShown} + analogWidth / 2;
    // This is the same test SqueezeOf uses, so the branch matches the squeeze. For example,
    // firstShown 400, analog width 800, zoom 1 and step 4 give (400 + 400) / 4 = 200.
    if (view.loadedLines >= stripWidth)
        return middle / (z * squeeze.step);
    // When stretched, middle 50 with width 2 and zoom 1 gives column 100.
    return middle * squeeze.width / z;
}

namespace {

// Draws the analog rows of all present sources, one sample at a time. texts_ keeps each source's
// row texts across the whole walk.
class StripRenderer {
  public:
    StripRenderer(const PlotStyle& style, const PlotSurface& strip, const PlotTables& tables,
                  const SampleLists& lists, const Squeeze& squeeze)
        : style_(style),
          canvas_(CanvasOf(strip)),
          height_(strip.height),
          tables_(tables),
          lists_(lists),
          squeeze_(squeeze) {}

    // Step k draws sample k x step at column 1 + (k - 1) x width, while every present list
    // has a later sample: neither a list's head nor its last sample is drawn.
    void Walk(const std::array<bool, kSourceCount>& present) {
        // The first piece spans columns x - width to x, so with width 1 it runs from column 0 to
        // column 1.
        std::int64_t x = 1;
        // The walk starts at step, skipping element 0, the list's head. With step 4 it visits
        // samples 4, 8, 12 and so on.
        for (std::int64_t index = squeeze_.step;; index += squeeze_.step) {
            // The walk ends as soon as any present list has no sample after index, so the shortest
            // list decides where the strip ends. A list of size 10 with step 4 draws samples 4 and
            // 8 and stops at 12.
            for (int s = 0; s < kSourceCount; ++s)
                if (present[static_cast<std::size_t>(s)] &&
                    index + 1 >=
                        static_cast<std::int64_t>(lists_[static_cast<std::size_t>(s)].size()))
                    return;
            for (int s = 0; s < kSourceCount; ++s) {
                if (!present[static_cast<std::size_t>(s)])
                    continue;
                const SampleFields sample =
                    lists_[static_cast<std::size_t>(s)][static_cast<std::size_t>(index)];
                // Sources below kUnitCount are units; the rest are modules, offset by kUnitCount.
                if (s < kUnitCount)
                    UnitRows(s, sample, Pixel(x));
                else
                    ModuleStripStep(s, sample, Pixel(x));
            }
            x += squeeze_.width;
        }
    }

  private:
    // One row's line from its previous value to `t` at column x; the previous value becomes
    // `t`. A row whose cells or value are no numbers keeps its previous value and draws nothing.
    bool Piece(const CurveRows& rows, int r, SourceTexts& texts, const std::string& t, int x) {
        try {
            // A malformed colour, scale or number throws into the catch below, which reports
            // failure.
            canvas_.Pen.Color = static_cast<gfx::TColor>(txt::StrToInt(rows.Cell(kRecColor, r)));
            const AnalogScale scale = StrictScaleOf(rows.Cell(kRecMin, r), rows.Cell(kRecMax, r));
            const std::optional<PieceRows> rowsOf =
                AnalogPieceRows(scale, texts.Previous(r + 2), t, t, height_);
            if (!rowsOf)
                return false;
            // Each piece spans one squeeze width and ends at column x.
            Segment(canvas_, x - squeeze_.width, rowsOf->from, x, rowsOf->to);
            // The current text is replaced only after a successful draw. The caller then derives
            // the previous text from it.
            texts.SetCurrent(r + 2, t);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    void UnitRows(int source, const SampleFields& sample, int x) {
        // DrawOverviewStrip marks a unit present only when its table exists and has more than the
        // heading row.
        const CurveRows& rows = *tables_.units[static_cast<std::size_t>(source)];
        SourceTexts& texts = texts_[static_cast<std::size_t>(source)];
        const int rowCount = rows.RowCount();
        texts.CopyFrom(sample, rowCount + 1);
        for (int r = 1; r < rowCount; ++r) {
            canvas_.Pen.Width = style_.PenWidth();
            const bool bipolar = rows.Cell(kRecMin, r) == "P";
            // Only rows with Draw "ON", no trip flag and Digital "N" are drawn, but every row's
            // previous text still follows its current text below.
            if (rows.Cell(kRecDraw, r) == "ON" && rows.Cell(kRecTrip, r) != "Y" &&
                rows.Cell(kRecDigital, r) == "N") {
                const std::string& t = texts.Current(r + 2);
                const std::string& prefix = rows.Cell(kRecUnitPrefix, r);
                std::string scaled = t;
                try {
                    // A row with a unit prefix is drawn in scaled units. If the scaling throws,
                    // the previous text is left unchanged.
                    if (!prefix.empty())
                        scaled = ScaleToUnitPrefix(t, prefix);
                } catch (const std::exception&) {
                    continue;  // keeps its previous value
                }
                // A failed piece skips the previous-text update, so the next piece starts from the
                // last value that drew.
                if (!Piece(rows, r, texts, scaled, x))
                    continue;
            }
            // For a drawn row, the current text is the scaled text Piece stored. On a unipolar
            // row, a leading '-' is stored as '+'.
            texts.SetPrevious(r + 2, AsPrevious(texts.Current(r + 2), bipolar));
        }
    }

    void ModuleStripStep(int source, const SampleFields& sample, int x) {
        // A module is present only when its table pointer is non-null, so this dereference has a
        // table behind it.
        const CurveRows& rows = *tables_.modules[static_cast<std::size_t>(source - kUnitCount)];
        SourceTexts& texts = texts_[static_cast<std::size_t>(source)];
        const int n = tables_.moduleRegisterCount;
        texts.CopyFrom(sample, n + 2);
        for (int r = 1; r <= n; ++r) {
            canvas_.Pen.Width = style_.PenWidth();
            const bool bipolar = rows.Cell(kRecMin, r) == "P";
            // Here modules are filtered by their Draw cell, unlike the live plot, which skips
            // modules by an empty Colour cell.
            if (rows.Cell(kRecDraw, r) == "ON") {
                const std::string& sampleText = texts.Current(r + 2);
                // With Trip "H", only the first character is drawn. Piece stores that character as
                // current, so it also becomes the previous text.
                const std::string t =
                    rows.Cell(kRecTrip, r) == "H" ? sampleText.substr(0, 1) : sampleText;
                if (!Piece(rows, r, texts, t, x))
                    continue;
            }
            texts.SetPrevious(r + 2, AsPrevious(texts.Current(r + 2), bipolar));
        }
    }

    const PlotStyle& style_;
    gfx::TCanvas& canvas_;
    int height_;
    const PlotTables& tables_;
    const SampleLists& lists_;
    Squeeze squeeze_;
    std::array<SourceTexts, kSourceCount> texts_;
};

}  // namespace

void DrawOverviewStrip(const PlotView& view, const PlotStyle& style, PlotSurfaces& surfaces,
                       const PlotTables& tables, const SampleLists& lists) {
    std::array<bool, kSourceCount> present{};
    bool any = false;
    for (int k = 0; k < kUnitCount; ++k) {
        const CurveRows* rows = tables.units[static_cast<std::size_t>(k)];
        // A unit counts as present only with a table holding more than its heading row.
        present[static_cast<std::size_t>(k)] = rows && rows->RowCount() > 1;
        any = any || present[static_cast<std::size_t>(k)];
    }
    for (int m = 0; m < kPowerModuleCount; ++m) {
        present[static_cast<std::size_t>(kUnitCount + m)] =
            tables.modules[static_cast<std::size_t>(m)] != nullptr;
        any = any || present[static_cast<std::size_t>(kUnitCount + m)];
    }
    const PlotSurface& strip = surfaces.strip;
    const std::optional<Squeeze> squeeze = SqueezeOf(view.loadedLines, strip.width);
    // With nothing present or nothing loaded, the function returns before the fill, so the strip
    // keeps its old picture.
    if (!any || !squeeze)
        return;
    gfx::TCanvas& canvas = CanvasOf(strip);
    // The batch covers the whole drawing, including the walk.
    const CanvasBatch batch{&canvas};
    canvas.Brush.Color = style.background;
    canvas.Brush.Style = gfx::BrushStyle::Solid;
    canvas.FillRect({0, 0, strip.width, strip.height});
    canvas.Pen.Width = 1;
    canvas.Pen.Color = style.lines;
    // The marker is drawn before the traces, so the traces draw over it.
    const int marker = Pixel(MarkerColumn(view, *squeeze, strip.width, surfaces.analog.width));
    Segment(canvas, marker, 0, marker, strip.height);
    // A new renderer is made on each call, so no row text carries over from an earlier drawing.
    StripRenderer(style, strip, tables, lists, *squeeze).Walk(present);
}

}  // namespace pultrix::plot
