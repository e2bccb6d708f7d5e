// plot_bench: time per frame of the curves over a recording of one million samples of unit 1
// (eight analog rows, one bit row and one trip row drawn), loaded from a recording file into the
// sample store as Load does: a full redraw of the analog and the digital plot at the start, in
// the middle and at the end of the recording, the overview strip, and one step of the live plot.
// Painted by Qt on offscreen bitmaps of the window's sizes. With a folder as argument, the
// pictures of each drawing are kept there as PNG files, to compare them between builds.

#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/QtCanvas.h"
#include "platform/qt/QtProgram.h"
#include "pultrix/plot/LivePlot.h"
#include "pultrix/plot/OverviewStrip.h"
#include "pultrix/plot/StoredCurves.h"

namespace {

namespace plot = pultrix::plot;
using pultrix::TextGrid;

constexpr int kSamples = 1'000'000;

// The median time of `runs` calls, in milliseconds.
double MedianMs(int runs, const std::function<void()>& frame) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Unit 1's recording: samples 0 to kSamples, each with eight analog values, a bit text and a
// trip text.
void WriteRecording(const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary);
    out << "14.12.2026\r\n1;QTR;T;V4.10;QTRV4.10.csv;\r\n2;;;;;\r\n3;;;;;\r\n4;;;;;\r\n";
    out << "Time ;Unit 1;\r\nTime ;Unit 2;\r\nTime ;Unit 3;\r\nTime ;Unit 4;\r\n";
    for (int i = 0; i <= kSamples; ++i) {
        out << "12:00:00," << i % 1000 << ";1;";
        for (int r = 1; r <= 8; ++r)
            out << (i * r) % 100 << ",5;";
        out << (i % 3 ? "HLHLHLHLHLHL" : "LHLHLHLHLHLH") << ";" << (i % 50 ? "F:0" : "F:12")
            << ";\r\n";
    }
}

// Keeps `bitmap` as `name`.png in `folder`, when a folder was given.
void Keep(const std::string& folder, const gfx::Bitmap& bitmap, const std::string& name) {
    if (!folder.empty())
        gfx::ImageOf(bitmap).copy().save(QString::fromStdString(folder + "/" + name + ".png"));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string pictures = argc > 1 ? argv[1] : "";
    qtp::EnsureApplication();
    TextGrid<pultrix::kRecColumnCount> grid{20};
    grid.SetRowCount(11);
    for (int r = 1; r <= 10; ++r) {
        grid.SetCell(pultrix::kRecDraw, r, "ON");
        grid.SetCell(pultrix::kRecColor, r, std::to_string(0x1010 * r + 0x40));
        grid.SetCell(pultrix::kRecDigital, r, r == 9 ? "FFFF" : "N");
        grid.SetCell(pultrix::kRecTrip, r, r == 10 ? "Y" : "");
        grid.SetCell(pultrix::kRecMin, r, r % 2 ? "P" : "0");
        grid.SetCell(pultrix::kRecMax, r, "100");
        grid.SetCell(pultrix::kRecValue, r, "12,5");
        grid.SetCell(pultrix::kRecOld, r, "10,5");
        grid.SetCell(pultrix::kRecRaw, r, "0");
    }
    grid.SetCell(pultrix::kRecValue, 9, "HLHLHLHLHLHL");
    grid.SetCell(pultrix::kRecOld, 9, "LHLHLHLHLHLH");
    plot::GridCurveRows rows{grid};
    plot::PlotTables tables;
    tables.units[0] = &rows;

    const auto path = std::filesystem::temp_directory_path() /
                      ("plot_bench_" + std::to_string(::getpid()) + ".rec");
    WriteRecording(path);
    pultrix::SampleStore store;
    std::array<int, pultrix::kSampleSources> fieldCounts{};
    fieldCounts[0] = grid.RowCount() + 2;
    if (!store.LoadRecordingToLists(path.string(), fieldCounts))
        std::printf("the recording did not load\n");
    std::filesystem::remove(path);
    const plot::SampleLists lists = plot::ListsOf(store);

    gfx::Bitmap analog{633, 562, gfx::clBlack}, digital{633, 562, gfx::clBlack};
    gfx::Bitmap analogBuffer{633, 562, gfx::clBlack}, digitalBuffer{633, 562, gfx::clBlack};
    gfx::Bitmap strip{897, 113, gfx::clBlack};
    gfx::QtCanvas analogCanvas{analog}, digitalCanvas{digital}, stripCanvas{strip};
    gfx::QtCanvas analogBufferCanvas{analogBuffer}, digitalBufferCanvas{digitalBuffer};
    plot::PlotSurfaces surfaces;
    surfaces.analog = {&analogCanvas, &analog, 633, 281};
    surfaces.digital = {&digitalCanvas, &digital, 633, 281};
    surfaces.analogBuffer = {&analogBufferCanvas, &analogBuffer, 633, 281};
    surfaces.digitalBuffer = {&digitalBufferCanvas, &digitalBuffer, 633, 281};
    surfaces.strip = {&stripCanvas, &strip, 897, 113};
    const plot::PlotStyle style;

    std::printf("plot_bench: %d samples of unit 1, 10 rows drawn, median of the runs\n", kSamples);
    std::printf("  goal: a full redraw within 16 ms, a live step well under 1 ms\n");
    struct View {
        const char* name;
        std::int32_t firstShown;
        std::int16_t zoom;
    };
    int drawing = 0;
    for (const View& v : {View{"redraw at the start, zoom 1", 0, 1},
                          View{"redraw in the middle, zoom 1", kSamples / 2, 1},
                          View{"redraw at the end, zoom 16", kSamples * 16 - 600, 16}}) {
        const plot::PlotView view{.sampleCount = kSamples,
                                  .firstShown = v.firstShown,
                                  .zoom = v.zoom,
                                  .loadedLines = kSamples + 1};
        const double ms =
            MedianMs(30, [&] { plot::DrawCurvesFromLists(view, style, surfaces, tables, lists); });
        std::printf("  %-32s %8.3f ms per frame\n", v.name, ms);
        ++drawing;
        Keep(pictures, analog, "redraw" + std::to_string(drawing) + "_analog");
        Keep(pictures, digital, "redraw" + std::to_string(drawing) + "_digital");
    }
    const plot::PlotView view{.sampleCount = kSamples, .loadedLines = kSamples + 1};
    std::printf("  %-32s %8.3f ms per frame\n", "overview strip", MedianMs(30, [&] {
                    plot::DrawOverviewStrip(view, style, surfaces, tables, lists);
                }));
    Keep(pictures, strip, "strip");
    plot::LiveSources sources;
    sources.unitActive[0] = true;
    std::printf("  %-32s %8.3f ms per step\n", "live step, zoom 1", MedianMs(200, [&] {
                    plot::PlotLiveTraces(view, style, surfaces, tables, sources);
                }));
    Keep(pictures, analog, "live_analog");
    return 0;
}
