// plot_bench: time per frame of the curves over a recording of one million samples of unit 1
// (eight analog rows, one bit row and one trip row drawn): a full redraw of the analog and the
// digital plot at the start, in the middle and at the end of the recording, the overview strip,
// and one step of the live plot. Painted by Qt on offscreen bitmaps of the window's sizes.

#include <algorithm>
#include <chrono>
#include <cstdio>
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

}  // namespace

int main() {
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

    std::vector<plot::Sample> list;
    list.reserve(kSamples + 1);
    for (int i = 0; i <= kSamples; ++i) {
        plot::Sample sample{"", "12:00:00," + std::to_string(i % 1000), "1"};
        for (int r = 1; r <= 8; ++r)
            sample.push_back(std::to_string((i * r) % 100) + ",5");
        sample.push_back(i % 3 ? "HLHLHLHLHLHL" : "LHLHLHLHLHLH");
        sample.push_back(i % 50 ? "F:0" : "F:12");
        list.push_back(std::move(sample));
    }
    plot::SampleLists lists;
    lists[0] = list;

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
    }
    const plot::PlotView view{.sampleCount = kSamples, .loadedLines = kSamples + 1};
    std::printf("  %-32s %8.3f ms per frame\n", "overview strip", MedianMs(30, [&] {
                    plot::DrawOverviewStrip(view, style, surfaces, tables, lists);
                }));
    plot::LiveSources sources;
    sources.unitActive[0] = true;
    std::printf("  %-32s %8.3f ms per step\n", "live step, zoom 1", MedianMs(200, [&] {
                    plot::PlotLiveTraces(view, style, surfaces, tables, sources);
                }));
    return 0;
}
