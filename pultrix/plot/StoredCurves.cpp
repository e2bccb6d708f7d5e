/*
 * Draws the stored recording for one view: DrawCurvesFromLists runs a fresh StoredRenderer, whose
 * Run clears the plots and walks sample indices across the shown columns, handing each present
 * source's sample to UnitPass or ModuleCurveStep. Those write the Value cells at the readout
 * column, then draw one step per drawn row ending at the sample's column. Each source's
 * SourceTexts carries every row's previous value from one sample to the next, so samples must be
 * visited in increasing order. CellsPerRow reads each row's colour, Min and Max once per run, and
 * the marker lines are drawn last, over the curves.
 */
#include "pultrix/plot/StoredCurves.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <optional>
#include <vector>

#include "pultrix/description/DriveWordTexts.h"
#include "pultrix/description/NumberFromText.h"
#include "pultrix/description/UnitPrefix.h"
#include "pultrix/plot/DrawingRules.h"
#include "pultrix/plot/SourceTexts.h"

namespace pultrix::plot {

namespace {

constexpr int kMarkerColumns[] = {310, 10, 610};
// How far right of the surface a step may start and still touch it with the widest pen.
constexpr int kPenReach = 8;

// Division rounded toward minus infinity, needed because / truncates and the first shown position
// may be negative: FloorDiv(-7, 2) is -3 minus 1, so -4.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// What a bit or trip trace reads from its row's cells.
struct TraceCells {
    gfx::TColor color = 0;
    std::int64_t min = 0;
    std::int64_t max = 0;
};

// What an analog curve reads from its row's cells.
struct CurveCells {
    gfx::TColor color = 0;
    AnalogScale scale;
};

// Cells of each source's rows, read at the first sample that needs them: a drawing writes only
// the Value cells, so the colour, Min and Max cells read the same at every sample. A row whose
// cells are no numbers has nothing, and its pieces are skipped at every sample.
template <typename Cells>
class CellsPerRow {
  public:
    template <typename Read>
    const Cells* Get(int source, int row, Read read) {
        // The returned pointer points into this source's vector. It holds only until a later Get
        // on the same source grows that vector, so callers use it at once.
        std::vector<Slot>& rows = sources_[static_cast<std::size_t>(source)];
        if (row < 0)
            return nullptr;
        if (rows.size() <= static_cast<std::size_t>(row))
            rows.resize(static_cast<std::size_t>(row) + 1);
        Slot& slot = rows[static_cast<std::size_t>(row)];
        // A row is read once whether or not the read succeeds: a throwing read leaves cells empty
        // and is not retried.
        if (!slot.read) {
            slot.read = true;
            try {
                slot.cells = read();
            } catch (const std::exception&) {
            }
        }
        return slot.cells ? &*slot.cells : nullptr;
    }

  private:
    struct Slot {
        bool read = false;
        std::optional<Cells> cells;
    };
    std::array<std::vector<Slot>, kSourceCount> sources_;
};

class StoredRenderer {
  public:
    StoredRenderer(const PlotView& view, const PlotStyle& style, PlotSurfaces& surfaces,
                   const PlotTables& tables, const SampleLists& lists)
        : view_(view),
          style_(style),
          surfaces_(surfaces),
          tables_(tables),
          lists_(lists),
          analog_(CanvasOf(surfaces.analog)),
          digital_(CanvasOf(surfaces.digital)),
          zoom_(std::max<std::int16_t>(view.zoom, 1)) {}

    void Run() {
        std::array<bool, kSourceCount> present{};
        for (int k = 0; k < kUnitCount; ++k)
            present[static_cast<std::size_t>(k)] =
                tables_.units[static_cast<std::size_t>(k)] &&
                tables_.units[static_cast<std::size_t>(k)]->RowCount() > 10;
        for (int m = 0; m < kPowerModuleCount; ++m)
            present[static_cast<std::size_t>(kUnitCount + m)] =
                tables_.modules[static_cast<std::size_t>(m)] != nullptr;

        const CanvasBatch batch{&analog_, &digital_};
        Clear(analog_, surfaces_.analog);
        if (surfaces_.digital.visible)
            Clear(digital_, surfaces_.digital);

        // List entry 0 is never drawn because the walk starts at 1, so a source counts with its
        // size minus one. With no drawable entry the plots stay cleared and no markers are drawn.
        std::int64_t longest = 0;
        for (int s = 0; s < kSourceCount; ++s)
            if (present[static_cast<std::size_t>(s)])
                longest = std::max<std::int64_t>(
                    longest,
                    static_cast<std::int64_t>(lists_[static_cast<std::size_t>(s)].size()) - 1);
        if (longest <= 0)
            return;

        // Sample i lies at x = i * zoom. The walk ends after the first sample beyond the end
        // E of the recording, or with the longest list; samples from V - 16 to E are drawn.
        // Samples right of the surface draw nothing that shows, so the drawing stops there.
        const std::int64_t z = zoom_;
        const std::int64_t v = view_.firstShown;
        const std::int64_t end = static_cast<std::int64_t>(view_.sampleCount) * z;
        // With a negative sample count the end bound below drops to 0, and the loop draws nothing.
        const std::int64_t lastStep = std::min(longest, end < 0 ? 1 : end / z + 1);
        const int width = std::max(surfaces_.analog.width, surfaces_.digital.width);
        // first is the ceiling of (V - 16) / zoom, written as minus the floor of its negation.
        const std::int64_t first = std::max<std::int64_t>(1, -FloorDiv(-(v - 16), z));
        // Example: zoom 2, V 100, width 620, sample count 500 and longest list 600 give first =
        // ceil(84 / 2) = 42 at column -16, and last = min(501, 500, floor(728 / 2) + 1 = 365) =
        // 365.
        const std::int64_t last =
            std::min({lastStep, end < 0 ? 0 : end / z, FloorDiv(v + width + kPenReach, z) + 1});
        for (std::int64_t i = first; i <= last; ++i) {
            const int column = static_cast<int>(i * z - v);
            for (int s = 0; s < kSourceCount; ++s) {
                const auto& list = lists_[static_cast<std::size_t>(s)];
                if (!present[static_cast<std::size_t>(s)] ||
                    i >= static_cast<std::int64_t>(list.size()))
                    continue;  // a shorter list has ended: its source draws no more
                const SampleFields sample = list[static_cast<std::size_t>(i)];
                // Units and modules are numbered from 1, and modules follow the units in the
                // source index.
                if (s < kUnitCount)
                    UnitPass(s + 1, sample, column);
                else
                    ModuleCurveStep(s - kUnitCount + 1, sample, column);
            }
        }
        Markers();
    }

  private:
    void Clear(gfx::TCanvas& canvas, const PlotSurface& surface) {
        canvas.Brush.Color = style_.background;
        canvas.Brush.Style = gfx::BrushStyle::Solid;
        canvas.FillRect({0, 0, surface.width, surface.height});
    }

    void Markers() {
        // Markers use a one-pixel pen in the line colour, whatever the style's pen width.
        analog_.Pen.Width = 1;
        digital_.Pen.Width = 1;
        analog_.Pen.Color = style_.lines;
        for (int column : kMarkerColumns)
            Segment(analog_, column, 0, column, surfaces_.analog.height);
        if (!surfaces_.digital.visible)
            return;
        digital_.Pen.Color = style_.lines;
        for (int column : kMarkerColumns)
            Segment(digital_, column, 0, column, surfaces_.digital.height);
    }

    void TimeLabel(int x, const SampleFields& sample) {
        Label(analog_, x, 4, std::string(FieldOf(sample, 1)), style_.lines);
    }

    void UnitPass(int unit, const SampleFields& sample, int column) {
        CurveRows& rows = *tables_.units[static_cast<std::size_t>(unit - 1)];
        SourceTexts& texts = texts_[static_cast<std::size_t>(unit - 1)];
        const int rowCount = rows.RowCount();
        // Row r reads field r + 2, so rows 1 to rowCount - 1 need fields up to rowCount + 1; row 0
        // is not drawn.
        texts.CopyFrom(sample, rowCount + 1);
        for (int r = 1; r < rowCount; ++r) {
            const std::string& t = texts.Current(r + 2);
            // The readout runs before the Draw check, so rows whose curve is off still get their
            // Value cell at the readout column. The time label is drawn again for each row.
            if (column == kReadoutColumn) {
                Readout(unit, rows, r, t);
                TimeLabel(245, sample);
            }
            // Columns step by the zoom, so no sample may land exactly on column 10. Any sample
            // within one zoom of it draws the label, which can be one or two samples.
            if (std::abs(column - 10) < zoom_)
                TimeLabel(12, sample);
            if (std::abs(column - 610) < zoom_)
                TimeLabel(545, sample);
            analog_.Pen.Width = style_.PenWidth();
            digital_.Pen.Width = style_.PenWidth();
            if (rows.Cell(kRecDraw, r) != "ON")
                continue;
            // A cell or value that is no number skips this row's piece, nothing more.
            try {
                // A Trip cell of "Y" makes a trip trace and takes precedence. Otherwise any
                // Digital cell other than "N", an empty one included, makes the row a bit trace.
                if (rows.Cell(kRecTrip, r) == "Y")
                    TripTrace(unit, rows, r, t, column);
                else if (rows.Cell(kRecDigital, r) != "N")
                    BitTrace(unit, rows, r, t, column);
                else
                    AnalogCurve(unit, rows, r, texts, sample, column);
            } catch (const std::exception&) {
            }
        }
    }

    void Readout(int unit, CurveRows& rows, int r, const std::string& t) {
        try {
            const std::string& prefix = rows.Cell(kRecUnitPrefix, r);
            std::string value = prefix.empty() ? t : ScaleToUnitPrefix(t, prefix);
            if (rows.Cell(kRecTrip, r) == "Y") {
                TripTextLists lists{};
                lists[static_cast<std::size_t>(unit)] =
                    tables_.unitTrips[static_cast<std::size_t>(unit - 1)];
                // For a trip row, the Value cell gets the trip text of the number after the first
                // two characters of t. It is looked up in a list array set only at this unit's
                // entry.
                const std::string word = t.size() > 2 ? t.substr(2) : std::string();
                value = TripText(static_cast<std::uint16_t>(NumberFromText(word)),
                                 static_cast<std::int16_t>(unit), lists);
            }
            rows.SetValue(r, value);
        } catch (const std::exception&) {
            // The cell keeps what it held.
        }
    }

    const TraceCells* TraceCellsOf(int unit, CurveRows& rows, int r) {
        return traceCells_.Get(unit - 1, r, [&] {
            return TraceCells{ColorOf(rows.Cell(kRecColor, r)),
                              NumberFromText(rows.Cell(kRecMin, r)),
                              NumberFromText(rows.Cell(kRecMax, r))};
        });
    }

    void TripTrace(int unit, CurveRows& rows, int r, const std::string& t, int column) {
        const TraceCells* cells = TraceCellsOf(unit, rows, r);
        if (!cells)
            return;
        digital_.Pen.Color = cells->color;
        const std::int64_t min = cells->min;
        const std::int64_t max = cells->max;
        bool tripped = false;
        // A text of the form "x:word" trips on any word but "0". Any other text trips when it
        // differs from the unit's first trip text, or from "" when the unit has none.
        if (t.size() >= 2 && t[1] == ':') {
            tripped = t.substr(2) != "0";
        } else {
            const TripTexts* trips = tables_.unitTrips[static_cast<std::size_t>(unit - 1)];
            const std::string noTrip = trips && !trips->empty() ? trips->front() : std::string();
            tripped = t != noTrip;
        }
        // Example: Max 5 and Min 10 put the untripped line at 197 and the tripped one 11 pixels
        // higher, at 186.
        const int y = Pixel(207 - 2 * max - (tripped ? min + 1 : 0));
        // Each sample draws a flat step of zoom pixels ending at its own column.
        Segment(digital_, column - zoom_, y, column, y);
    }

    void BitTrace(int unit, CurveRows& rows, int r, const std::string& t, int column) {
        const TraceCells* cells = TraceCellsOf(unit, rows, r);
        if (!cells)
            return;
        digital_.Pen.Color = cells->color;
        const std::int64_t min = cells->min;
        const std::int64_t max = cells->max;
        ForEachShownBit(t, [&](int, int n, char c) {
            // Example: Max 0 and Min 3 put bit n's low level at 197 + 10n and its 'H' level 4
            // pixels higher.
            const int y = Pixel(197 + 10 * std::int64_t{n} - 2 * max - (c == 'H' ? min + 1 : 0));
            Segment(digital_, column - zoom_, y, column, y);
        });
    }

    void AnalogCurve(int unit, CurveRows& rows, int r, SourceTexts& texts,
                     const SampleFields& sample, int column) {
        const std::string& t = texts.Current(r + 2);
        const std::string& prefix = rows.Cell(kRecUnitPrefix, r);
        // The curve is drawn in prefix-scaled units, while the sign test reads the unscaled text.
        if (prefix.empty())
            AnalogPiece(unit - 1, rows, r, texts, sample, column, t, t, prefix);
        else
            AnalogPiece(unit - 1, rows, r, texts, sample, column, ScaleToUnitPrefix(t, prefix), t,
                        prefix);
    }

    // The line from the row's previous value to `drawn` (negated on a unipolar row when
    // `signText` begins with '-'), the time and the label (the Value cell, `prefix` and the
    // Unit cell) at the readout column, and `drawn` kept as the previous value. A value or
    // scale without a row draws nothing and keeps the previous value.
    void AnalogPiece(int source, CurveRows& rows, int r, SourceTexts& texts,
                     const SampleFields& sample, int column, const std::string& drawn,
                     const std::string& signText, const std::string& prefix) {
        // Units cache under source unit - 1 and modules under their place after the units, so the
        // two never share a row's cells.
        const CurveCells* cells = curveCells_.Get(source, r, [&] {
            const gfx::TColor color = ColorOf(rows.Cell(kRecColor, r));
            return CurveCells{color, ScaleOf(rows.Cell(kRecMin, r), rows.Cell(kRecMax, r))};
        });
        if (!cells)
            return;
        analog_.Pen.Color = cells->color;
        const std::optional<PieceRows> rowsOf = AnalogPieceRows(
            cells->scale, texts.Previous(r + 2), drawn, signText, surfaces_.analog.height);
        if (!rowsOf)
            return;
        Segment(analog_, column - zoom_, rowsOf->from, column, rowsOf->to);
        // At the readout column the Value cell was already written for this sample by Readout or
        // ModuleCurveStep, unless the readout threw, so the label shows the value drawn here. The
        // label sits 14 pixels above the line's end, but no higher than 4.
        if (column == kReadoutColumn) {
            TimeLabel(245, sample);
            Label(analog_, 317, std::max(rowsOf->to - 14, 4),
                  rows.Cell(kRecValue, r) + prefix + rows.Cell(kRecUnit, r), cells->color);
        }
        // Stored in drawn, scaled form, so the next sample's step starts where this one ended.
        texts.SetPrevious(r + 2, AsPrevious(drawn, cells->scale.bipolar));
    }

    void ModuleCurveStep(int module, const SampleFields& sample, int column) {
        CurveRows& rows = *tables_.modules[static_cast<std::size_t>(module - 1)];
        SourceTexts& texts = texts_[static_cast<std::size_t>(kUnitCount + module - 1)];
        const int n = tables_.moduleRegisterCount;
        texts.CopyFrom(sample, n + 2);
        // Modules draw rows 1 to the register count inclusive, all with the same count, and only
        // on the analog plot, so only the analog pen is widened.
        for (int r = 1; r <= n; ++r) {
            const std::string& sampleText = texts.Current(r + 2);
            if (column == kReadoutColumn)
                rows.SetValue(r, sampleText);
            analog_.Pen.Width = style_.PenWidth();
            if (rows.Cell(kRecDraw, r) != "ON")
                continue;
            try {
                ModuleCurve(module, rows, r, texts, sample, column);
            } catch (const std::exception&) {
            }
        }
    }

    void ModuleCurve(int module, CurveRows& rows, int r, SourceTexts& texts,
                     const SampleFields& sample, int column) {
        // A lasting empty string, so AnalogPiece's reference parameter adds no prefix to the
        // label.
        static const std::string kNoPrefix;
        const std::string& sampleText = texts.Current(r + 2);
        // A Trip cell of "H" draws only the first character of the text; the sign still comes from
        // the full text.
        const std::string t = rows.Cell(kRecTrip, r) == "H" ? sampleText.substr(0, 1) : sampleText;
        AnalogPiece(kUnitCount + module - 1, rows, r, texts, sample, column, t, sampleText,
                    kNoPrefix);
    }

    const PlotView& view_;
    const PlotStyle& style_;
    PlotSurfaces& surfaces_;
    const PlotTables& tables_;
    const SampleLists& lists_;
    gfx::TCanvas& analog_;
    gfx::TCanvas& digital_;
    std::int16_t zoom_;
    // Fresh per renderer, so every row's previous value starts as "0" at each drawing.
    std::array<SourceTexts, kSourceCount> texts_;
    CellsPerRow<TraceCells> traceCells_;
    CellsPerRow<CurveCells> curveCells_;
};

}  // namespace

void DrawCurvesFromLists(const PlotView& view, const PlotStyle& style, PlotSurfaces& surfaces,
                         const PlotTables& tables, const SampleLists& lists) {
    // The renderer holds references to the arguments and lives only for this statement.
    StoredRenderer(view, style, surfaces, tables, lists).Run();
}

}  // namespace pultrix::plot
