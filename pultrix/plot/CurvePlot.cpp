/*
 * Connects the oscilloscope window's handlers to the plot functions. It holds the view, style,
 * zoom, layout and range-selection state, and passes that state, with the surfaces and the
 * window's tables and sample lists, to each draw. The tables and lists are fetched anew on every
 * draw, not kept.
 */
#include "pultrix/plot/CurvePlot.h"

#include "pultrix/plot/OverviewStrip.h"
#include "pultrix/plot/StoredCurves.h"

namespace pultrix::plot {

CurvePlot::CurvePlot(PlotSurfaces& surfaces, std::function<PlotTables()> tables,
                     std::function<SampleLists()> lists)
    : surfaces_(surfaces), tables_(std::move(tables)), lists_(std::move(lists)) {}

void CurvePlot::DrawCurvesFromLists() {
    // OnCurvesDrawn runs only after the draw has finished.
    plot::DrawCurvesFromLists(View, Style, surfaces_, tables_(), lists_());
    if (OnCurvesDrawn)
        OnCurvesDrawn();
}

void CurvePlot::BTUpdateClick() {
    DrawOverviewStrip(View, Style, surfaces_, tables_(), lists_());
}

void CurvePlot::ShowLoadedRecording(std::int32_t sampleCount, std::int32_t loadedLines) {
    // The view is reset before drawing, so the curves and the strip both start at sample 0 and
    // zoom 1.
    View.sampleCount = sampleCount;
    View.firstShown = 0;
    View.zoom = 1;
    View.loadedLines = loadedLines;
    Zoom = ZoomButtons{};
    DrawCurvesFromLists();
    BTUpdateClick();
}

void CurvePlot::Scroll(int samples) {
    // The plot is redrawn only when the scroll reports that the view moved.
    if (plot::Scroll(View, RecordingShown(), samples))
        DrawCurvesFromLists();
}

void CurvePlot::BTZoomInClick() {
    if (ZoomIn(View, Zoom, RecordingShown()))
        DrawCurvesFromLists();
}

void CurvePlot::BTZoomOutClick() {
    if (ZoomOut(View, Zoom, RecordingShown()))
        DrawCurvesFromLists();
}

void CurvePlot::ApplyLayout() {
    // Each buffer gets the same height as its visible surface, so the two stay the same size.
    surfaces_.analog.height = Layout.analogHeight;
    surfaces_.analogBuffer.height = Layout.analogHeight;
    surfaces_.digital.height = Layout.digitalHeight;
    surfaces_.digitalBuffer.height = Layout.digitalHeight;
    if (OnLayoutChanged)
        OnLayoutChanged();
}

void CurvePlot::BitBtn2Click() {
    // The new heights are applied before the draw, so the curves are drawn at the new size.
    ToggleAnalogHeight(Layout);
    ApplyLayout();
    DrawCurvesFromLists();
}

void CurvePlot::BitBtn3Click() {
    ToggleDigitalHeight(Layout);
    ApplyLayout();
    DrawCurvesFromLists();
}

void CurvePlot::GBLineWidthClick(int itemIndex) {
    Style.lineWidthIndex = itemIndex;
    if (RecordingShown())
        DrawCurvesFromLists();
}

void CurvePlot::SetBackground(gfx::TColor color) {
    Style.background = color;
    for (PlotSurface* surface : {&surfaces_.analog, &surfaces_.digital, &surfaces_.strip}) {
        // A surface that has no canvas yet is skipped.
        if (!surface->canvas)
            continue;
        surface->canvas->Brush.Color = color;
        surface->canvas->Brush.Style = gfx::BrushStyle::Solid;
        surface->canvas->FillRect({0, 0, surface->width, surface->height});
    }
}

void CurvePlot::ImageLegendMouseDown(int x) {
    Range.MouseDown(View, x);
}

void CurvePlot::ImageLegendMouseMove(int x) {
    Range.MouseMove(View, x);
}

void CurvePlot::ImageLegendMouseUp(int x) {
    const std::optional<RangeJump> jump =
        Range.MouseUp(View, x, surfaces_.strip.width, surfaces_.analog.width);
    if (!jump)
        return;
    // The strip is redrawn before the zoom steps; with no jump, nothing at all is drawn.
    BTUpdateClick();
    // Each step moves the view about the readout column and draws, as a click would.
    while (View.zoom < jump->targetZoom && View.zoom < kMaxZoom)
        BTZoomInClick();
    while (View.zoom > jump->targetZoom && View.zoom > 1)
        BTZoomOutClick();
    // This last draw runs even when no zoom step was needed.
    DrawCurvesFromLists();
}

void CurvePlot::PlotLiveTraces(const LiveSources& sources) {
    // Live traces use the live sources in place of the stored sample lists.
    plot::PlotLiveTraces(View, Style, surfaces_, tables_(), sources);
}

}  // namespace pultrix::plot
