// The oscilloscope window lends its plots, their scroll buffers and the overview strip to the
// curves, and its view controls run the curves' handlers.
#include "pultrix/recorder/RecordingFile.h"
#include "pultrix/shell/PultrixProgram.h"

namespace pultrix {

namespace {

plot::PlotSurface SurfaceOf(ui::TImage& image) {
    return {&image.Canvas(), &image.Picture(), image.Width(), image.Height(), image.Visible()};
}

}  // namespace

void PultrixProgram::LendPlotSurfaces() {
    PlotSurfaces.analog = SurfaceOf(FormOsc.Image11);
    PlotSurfaces.analogBuffer = SurfaceOf(FormOsc.Image12);
    PlotSurfaces.digital = SurfaceOf(FormOsc.Image13);
    PlotSurfaces.digitalBuffer = SurfaceOf(FormOsc.Image14);
    PlotSurfaces.strip = SurfaceOf(FormOsc.ImageLegend);
}

void PultrixProgram::ShowPlotLayout() {
    const plot::PlotLayout& layout = Curves.Layout;
    FormOsc.Image11.SetHeight(layout.analogHeight);
    FormOsc.Image12.SetHeight(layout.analogHeight);
    FormOsc.Image13.SetTop(layout.digitalTop);
    FormOsc.Image13.SetHeight(layout.digitalHeight);
    FormOsc.Image14.SetTop(layout.digitalTop);
    FormOsc.Image14.SetHeight(layout.digitalHeight);
    FormOsc.BitBtn2.SetVisible(layout.analogButtonShown);
    FormOsc.BitBtn3.SetVisible(layout.digitalButtonShown);
    if (layout.analogInFront)
        FormOsc.Image11.BringToFront();
    if (layout.digitalInFront)
        FormOsc.Image13.BringToFront();
    LendPlotSurfaces();
}

void PultrixProgram::ShowRecordedValues() {
    FormOsc.ShowChannelTables();
    FormPEB.ShowModuleRows();
}

void PultrixProgram::ConnectCurves() {
    LendPlotSurfaces();
    Curves.RecordingShown = [this] { return !FormOsc.Info.path.empty(); };
    Curves.OnLayoutChanged = [this] { ShowPlotLayout(); };
    // The channel grids and the PEBB viewer show the readout each redraw writes into the value
    // cells; the main window's internal variables the view each redraw (load, scroll, zoom,
    // range) drew.
    Curves.OnCurvesDrawn = [this] {
        ShowRecordedValues();
        FormMain.ShowPlotPosition(Curves.View.sampleCount, Curves.View.firstShown);
    };
    const auto showZoom = [this] {
        FormOsc.STZoom.SetCaption(std::to_string(Curves.View.zoom));
        FormOsc.BTZoomIn.SetEnabled(Curves.Zoom.zoomInEnabled);
        FormOsc.BTZoomOut.SetEnabled(Curves.Zoom.zoomOutEnabled);
    };
    // A load tells the sample count first and draws once the samples are in the window's store.
    FormOsc.Plot.ResetView = [this](int sampleCount) { pendingLoadedSamples_ = sampleCount; };
    FormOsc.Plot.DrawCurvesFromLists = [this, showZoom] {
        LendPlotSurfaces();
        if (pendingLoadedSamples_ >= 0) {
            const int samples = pendingLoadedSamples_;
            pendingLoadedSamples_ = -1;
            Curves.ShowLoadedRecording(samples, FormOsc.Store.LoadedSampleCount());
            showZoom();
        } else {
            Curves.DrawCurvesFromLists();
        }
    };
    FormOsc.Plot.DrawOverview = [this] {
        LendPlotSurfaces();
        Curves.BTUpdateClick();
    };
    FormOsc.BTZoomIn.OnClick = [this, showZoom] {
        Curves.BTZoomInClick();
        showZoom();
    };
    FormOsc.BTZoomOut.OnClick = [this, showZoom] {
        Curves.BTZoomOutClick();
        showZoom();
    };
    const std::pair<ui::TButton*, int> scrolls[] = {
        {&FormOsc.BTMoveLeft3, -64}, {&FormOsc.BTMoveLeft2, -16}, {&FormOsc.BTMoveLeft1, -1},
        {&FormOsc.BTMoveRight1, 1},  {&FormOsc.BTMoveRight2, 16}, {&FormOsc.BTMoveRight3, 64}};
    for (const auto& [button, samples] : scrolls)
        button->OnClick = [this, samples = samples] { Curves.Scroll(samples); };
    FormOsc.BitBtn2.OnClick = [this] { Curves.BitBtn2Click(); };
    FormOsc.BitBtn3.OnClick = [this] { Curves.BitBtn3Click(); };
    FormOsc.GBLineWidth.OnClick = [this] {
        Curves.GBLineWidthClick(FormOsc.GBLineWidth.ItemIndex());
    };
    // The two colour swatches: the plots start in the swatches' colours.
    Curves.Style.background = FormOsc.ColorBackground.Color();
    Curves.Style.lines = FormOsc.ColorLines.Color();
    FormOsc.Plot.SetBackground = [this](gfx::TColor colour) {
        LendPlotSurfaces();
        Curves.SetBackground(colour);
    };
    FormOsc.Plot.SetLines = [this](gfx::TColor colour) { Curves.SetLines(colour); };
    ConnectRangeSelection(showZoom);
}

// The range selection in the overview strip: press, drag with the rubber band following the
// mouse, then release where the range ends.
void PultrixProgram::ConnectRangeSelection(const std::function<void()>& showZoom) {
    const auto showBand = [this] {
        ui::TBevel& band = FormOsc.Bevel1;
        band.SetBounds(Curves.Range.BandLeft(), band.Top(), Curves.Range.BandWidth(),
                       band.Height());
        band.SetVisible(Curves.Range.BandVisible());
    };
    FormOsc.ImageLegend.OnMouseDown = [this, showBand](ui::TMouseButton, int x, int) {
        // The band stands in window coordinates; the strip moves with the window's width.
        Curves.Range.SetStripLeft(FormOsc.ImageLegend.Left());
        Curves.ImageLegendMouseDown(x);
        showBand();
    };
    FormOsc.ImageLegend.OnMouseMove = [this, showBand](int x, int) {
        if (!Curves.Range.BandVisible())
            return;
        Curves.ImageLegendMouseMove(x);
        showBand();
    };
    FormOsc.ImageLegend.OnMouseUp = [this, showZoom](ui::TMouseButton, int x, int) {
        FormOsc.Bevel1.Hide();
        Curves.ImageLegendMouseUp(x);
        showZoom();
    };
}

}  // namespace pultrix
