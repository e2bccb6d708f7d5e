#pragma once
// Small tables, sample lists and recording surfaces for the plot tests.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/RecordingCanvas.h"
#include "pultrix/plot/CurveSources.h"
#include "pultrix/plot/PlotView.h"

namespace plottest {

using pultrix::kRecColumnCount;
using pultrix::TextGrid;
namespace plot = pultrix::plot;

// The cells of one channel row that steer drawing.
struct Row {
    std::string draw = "ON";
    std::string color = "255";
    std::string digital = "N";
    std::string trip;
    std::string min = "0";
    std::string max = "100";
    std::string prefix;
    std::string unit;
};

// A source's rows in a grid of its own.
class Rows {
  public:
    explicit Rows(int rowCount) { grid_.SetRowCount(rowCount); }
    Rows& Set(int r, const Row& row) {
        using namespace pultrix;
        grid_.SetCell(kRecDraw, r, row.draw);
        grid_.SetCell(kRecColor, r, row.color);
        grid_.SetCell(kRecDigital, r, row.digital);
        grid_.SetCell(kRecTrip, r, row.trip);
        grid_.SetCell(kRecMin, r, row.min);
        grid_.SetCell(kRecMax, r, row.max);
        grid_.SetCell(kRecUnitPrefix, r, row.prefix);
        grid_.SetCell(kRecUnit, r, row.unit);
        return *this;
    }
    Rows& SetCell(int column, int r, const std::string& text) {
        grid_.SetCell(column, r, text);
        return *this;
    }
    const std::string& Cell(int column, int r) const { return grid_.Cell(column, r); }
    plot::CurveRows* Curve() { return &rows_; }

  private:
    TextGrid<kRecColumnCount> grid_{20};
    plot::GridCurveRows rows_{grid_};
};

// A sample of the time `time` and the values of rows 1, 2, ...
inline plot::Sample SampleOf(const std::string& time, const std::string& tag,
                             const std::vector<std::string>& values) {
    plot::Sample sample{"", time, tag};
    sample.insert(sample.end(), values.begin(), values.end());
    return sample;
}

// A list whose head and samples 1 to n carry the values `value(i)` for row 1 (other rows "0").
template <typename Value>
std::vector<plot::Sample> ListOf(int n, const std::string& tag, Value value, int rows = 1) {
    std::vector<plot::Sample> list;
    for (int i = 0; i <= n; ++i) {
        std::vector<std::string> values(static_cast<std::size_t>(rows), "0");
        values[0] = value(i);
        list.push_back(SampleOf("t" + std::to_string(i), tag, values));
    }
    return list;
}

// Recording canvases for the five surfaces, with pictures for the live plot to read.
struct Surfaces {
    gfx::RecordingCanvas analog, digital, analogBuffer, digitalBuffer, strip;
    gfx::Bitmap analogPicture{633, 562, gfx::clBlack}, digitalPicture{633, 562, gfx::clBlack};
    gfx::Bitmap analogBufferPicture{633, 562, gfx::clBlack},
        digitalBufferPicture{633, 562, gfx::clBlack};
    plot::PlotSurfaces surfaces;

    Surfaces() {
        surfaces.analog = {&analog, &analogPicture, 633, 281};
        surfaces.digital = {&digital, &digitalPicture, 633, 281};
        surfaces.analogBuffer = {&analogBuffer, &analogBufferPicture, 633, 281};
        surfaces.digitalBuffer = {&digitalBuffer, &digitalBufferPicture, 633, 281};
        surfaces.strip = {&strip, nullptr, 897, 113};
    }
};

// The calls of one kind, as their arguments (a line: x0, y0, x1, y1).
inline std::vector<std::vector<int>> ArgsOf(const gfx::RecordingCanvas& canvas,
                                            const std::string& op) {
    std::vector<std::vector<int>> out;
    for (const gfx::DrawCall& call : canvas.Calls())
        if (call.Op == op)
            out.push_back(call.Args);
    return out;
}

// The lines drawn with pen colour `color`.
inline std::vector<std::vector<int>> LinesIn(const gfx::RecordingCanvas& canvas,
                                             gfx::TColor color) {
    std::vector<std::vector<int>> out;
    for (const gfx::DrawCall& call : canvas.Calls())
        if (call.Op == "Line" && call.Pen.Color == color)
            out.push_back(call.Args);
    return out;
}

// The texts written, with their places.
struct Text {
    int x;
    int y;
    std::string text;
    gfx::TColor color;
    bool operator==(const Text&) const = default;
};
inline std::vector<Text> TextsOf(const gfx::RecordingCanvas& canvas) {
    std::vector<Text> out;
    for (const gfx::DrawCall& call : canvas.Calls())
        if (call.Op == "TextOut")
            out.push_back({call.Args[0], call.Args[1], call.Text, call.Font.Color});
    return out;
}

}  // namespace plottest
