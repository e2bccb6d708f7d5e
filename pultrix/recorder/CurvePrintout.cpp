#include "pultrix/recorder/CurvePrintout.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <tuple>

#include "platform/text/ConvertError.h"
#include "platform/text/NumberText.h"
#include "pultrix/description/FixedDecimalText.h"
#include "pultrix/description/NumberFromText.h"
#include "pultrix/description/UnitPrefix.h"

namespace pultrix {

namespace {

// The screen plot the chart copies: y runs from 0 to 278, the analog curves use 98 % of its 281
// pixels, and the steps from 16 before the first shown position to 650 after it are drawn.
constexpr int kPlotBottom = 278;
constexpr double kAnalogReach = 0.98 * 281;
constexpr int kLeadSteps = 16;
constexpr int kLastStep = 650;
constexpr int kTimeMarks = 17;
constexpr int kScaleTicks = 8;
// Scaled levels and page positions beyond these lie far off the page; clamping them keeps every
// computed position a valid pixel without moving anything that lies on the page.
constexpr double kLevelLimit = 1e6;
constexpr double kPixelLimit = 1e8;
constexpr gfx::TColor kGridGrey = gfx::Rgb(128, 128, 128);
constexpr gfx::TColor kWhiteNumber = 16777215;
// The widest value text a digital channel spreads over its bit rows.
constexpr std::size_t kBitPositions = 12;

int Pixel(double position) {
    if (std::isnan(position))
        return 0;
    return static_cast<int>(std::clamp(position, -kPixelLimit, kPixelLimit));
}

std::string UnitTag(int unit) {
    return std::to_string(unit) + ": ";
}

// The pen width of a unit's curves and traces for the line-width choice.
int CurvePenWidth(int unit, int choice) {
    return unit == 1 ? choice * 40 + 2 : choice * 2 + 2;
}

std::optional<std::int64_t> ReadNumber(const std::string& text) {
    try {
        return NumberFromText(text);
    } catch (const txt::EConvertError&) {
        return std::nullopt;
    }
}

// A channel's colour on paper; white would not show and prints black.
gfx::TColor Ink(std::int64_t colorNumber) {
    const auto color = static_cast<gfx::TColor>(colorNumber);
    return color == kWhiteNumber ? gfx::clBlack : color;
}

// A value text read as the printout's single-precision number; values beyond its range are held
// at its largest magnitude.
std::optional<float> ReadValue(const std::string& text) {
    const std::optional<double> value = txt::TryStrToFloat(text);
    if (!value || std::isnan(*value))
        return std::nullopt;
    return static_cast<float>(
        std::clamp(*value, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

bool IsAnalog(const CurveChannel& c) {
    return c.trip != "Y" && c.digital == "N";
}

bool IsTraced(const CurveChannel& c) {
    return c.draw == "ON" && (c.trip == "Y" || c.digital != "N");
}

// Page positions of one landscape page, in the printer's pixels.
struct PageGeometry {
    PageGeometry(int width, int height)
        : W(width),
          H(height),
          s(static_cast<float>(0.00067 * width)),
          X0(PageFraction(width, 0.1)),
          Y0(PageFraction(height, 0.148)),
          B(Pixel(528.2 * s + Y0)) {}

    // The device x of plot step u before truncation, the device x, and the device y of plot
    // level v.
    double PxExact(std::int64_t u) const { return static_cast<double>(u) * s * 1.5 + 0.8 * X0; }
    int Px(std::int64_t u) const { return Pixel(PxExact(u)); }
    int Py(double v) const { return Pixel(v * 1.9 * s + Y0); }
    int X(double a) const { return PageFraction(W, a); }
    int Y(double b) const { return PageFraction(H, b); }

    int W;
    int H;
    float s;  // the page's scale of a screen pixel
    int X0;
    int Y0;  // the chart's top
    int B;   // the chart's bottom
};

// The time marks of the grid for zoom z: g(0) = -z - 16, g(17) = 650.
std::int64_t TimeMark(std::int64_t j, std::int64_t zoom) {
    return (zoom + 666) * j / kTimeMarks - zoom - kLeadSteps;
}

// Walks a unit's samples after the first, as the screen does: the position K grows by the zoom
// per sample; `visit` sees each sample in the shown range with K - S and whether it is the first.
template <typename Visit>
void WalkShownSamples(const CurvePrintout& p, const SampleList& samples, Visit&& visit) {
    const std::int64_t zoom = p.zoom;
    const std::int64_t first = p.firstShown;
    const std::int64_t end = static_cast<std::int64_t>(p.sampleCount) * zoom;
    std::int64_t k = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        k += zoom;
        if (k > end)  // a sample count of 0: nothing of the recording is in view
            return;
        if (first - kLeadSteps <= k)
            visit(samples[i], k - first, i == 1);
        if (k >= end || k - first >= kLastStep)
            return;
    }
}

// The time labels of one unit's walk: at the first sample past each time mark the sample's time,
// on two alternating lines.
class TimeLabels {
  public:
    TimeLabels(const PageGeometry& page, const CurvePrintout& p, int unit, std::array<int, 2> lines)
        : page_(page), zoom_(p.zoom), wholeTime_(unit == 1), lines_(lines) {
        if (unit != 1)
            return;
        // Unit 1 skips the marks left of the chart when the view starts before the recording.
        const double reach = page.PxExact(TimeMark(1, zoom_));
        const double r = page.PxExact(-static_cast<std::int64_t>(p.firstShown) - zoom_) / reach;
        if (reach > 0 && r >= 1)
            mark_ = static_cast<std::int64_t>(r) + 3;
    }

    void At(gfx::TCanvas& canvas, const SampleFields& sample, std::int64_t x) {
        canvas.Font.Color = gfx::clBlack;
        if (TimeMark(mark_, zoom_) > x - zoom_)
            return;
        std::string time(sample[1]);
        if (!wholeTime_)
            time = time.substr(0, time.find(','));
        canvas.TextOut(page_.Px(x - zoom_), lines_[static_cast<std::size_t>(line_)], time);
        ++mark_;
        line_ ^= 1;
    }

  private:
    const PageGeometry& page_;
    std::int64_t zoom_;
    bool wholeTime_;
    std::array<int, 2> lines_;
    std::int64_t mark_ = 0;
    int line_ = 0;
};

class CurvePages {
  public:
    CurvePages(gfx::TPrinter& printer, const CurvePrintout& printout)
        : printer_(printer),
          canvas_(&printer.Canvas()),
          p_(printout),
          page_(printer.PageWidth(), printer.PageHeight()) {}

    bool Print() {
        Header();
        Grid();
        for (int unit = 1; unit <= kUnitCount; ++unit)
            Curves(unit);
        Scales();
        if (SecondPageDue())
            Traces();
        return complete_;
    }

  private:
    const CurvePrintout::Unit& UnitOf(int unit) const {
        return p_.units[static_cast<std::size_t>(unit - 1)];
    }
    // The screen draws a unit only when its table has more than 10 rows, the heading included.
    bool Drawn(int unit) const { return UnitOf(unit).channels.size() + 1 > 10; }
    std::int64_t Zoom() const { return p_.zoom; }

    void Line(int x1, int y1, int x2, int y2) {
        canvas_->MoveTo(x1, y1);
        canvas_->LineTo(x2, y2);
    }

    // A channel setting that is not a number: the channel or value is left out.
    template <typename T>
    std::optional<T> Readable(std::optional<T> value) {
        if (!value)
            complete_ = false;
        return value;
    }

    void Header() {
        std::vector<PlacedText> unitLines;
        static constexpr double kUnitPlaces[kUnitCount][2] = {
            {0.06, 0.076}, {0.06, 0.092}, {0.18, 0.076}, {0.18, 0.092}};
        for (int unit = 1; unit <= kUnitCount; ++unit) {
            const CurvePrintout::Unit& u = UnitOf(unit);
            unitLines.push_back(
                {kUnitPlaces[unit - 1][0], kUnitPlaces[unit - 1][1],
                 UnitTag(unit) + RecordingUnitText(u.deviceName, u.type, p_.brandKey)});
        }
        DrawRecordingPageHeader(*canvas_, page_.W, page_.H, p_.header, unitLines);
    }

    void TimeMarkLines(int top, int bottom) {
        for (int j = 0; j <= kTimeMarks; ++j) {
            const int x = page_.Px(TimeMark(j, Zoom()));
            Line(x, top, x, bottom);
        }
    }

    void Grid() {
        canvas_->Pen.Color = kGridGrey;
        canvas_->Pen.Width = 1;
        for (int i = 0; i <= 8; ++i) {
            const int y = page_.Py(kPlotBottom * i / 8);
            Line(page_.Px(-kLeadSteps - Zoom()), y, page_.Px(kLastStep), y);
        }
        TimeMarkLines(page_.Y0, page_.B);
        canvas_->Pen.Color = gfx::clBlack;
    }

    // An analog channel's limits, or nothing when it draws no curve and no scale.
    std::optional<std::pair<std::int64_t, std::int64_t>> Limits(const CurveChannel& c) {
        const std::optional<std::int64_t> min = Readable(ReadNumber(c.min));
        const std::optional<std::int64_t> max = Readable(ReadNumber(c.max));
        if (!min || !max || *min == *max)
            return std::nullopt;
        return std::make_pair(*min, *max);
    }

    // The chart level of value x between the limits, 0 at Min and 275 at Max.
    static std::int64_t Level(double x, std::pair<std::int64_t, std::int64_t> limits) {
        const double span = static_cast<double>(limits.second - limits.first);
        const double q =
            kAnalogReach * x / span - kAnalogReach * static_cast<double>(limits.first) / span;
        return static_cast<std::int64_t>(std::clamp(q, -kLevelLimit, kLevelLimit));
    }

    // The analog curves of a unit.
    void Curves(int unit) {
        if (!Drawn(unit))
            return;
        const CurvePrintout::Unit& u = UnitOf(unit);
        struct Row {
            std::optional<gfx::TColor> ink;
            std::optional<std::pair<std::int64_t, std::int64_t>> limits;
            // The level of the row's last value; none after a value that was left out.
            std::optional<float> previous = 0.0f;
        };
        std::vector<Row> rows(u.channels.size());
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const CurveChannel& c = u.channels[r];
            if (c.draw != "ON" || !IsAnalog(c))
                continue;
            if (const auto color = Readable(ReadNumber(c.color)))
                rows[r].ink = Ink(*color);
            rows[r].limits = Limits(c);
        }
        TimeLabels labels(page_, p_, unit, {Pixel(4.5 * page_.Y0), Pixel(4.6 * page_.Y0)});
        const int penWidth = CurvePenWidth(unit, p_.lineWidthChoice);
        WalkShownSamples(p_, u.samples,
                         [&](const SampleFields& sample, std::int64_t x, bool first) {
                             labels.At(*canvas_, sample, x);
                             for (std::size_t r = 0; r < rows.size(); ++r) {
                                 Row& row = rows[r];
                                 const std::size_t field = r + 3;
                                 if (!row.ink || !row.limits || field >= sample.size())
                                     continue;
                                 canvas_->Pen.Width = penWidth;
                                 canvas_->Pen.Color = *row.ink;
                                 Segment(u.channels[r], std::string(sample[field]), x, first,
                                         row.limits.value(), row.previous);
                             }
                         });
    }

    // One step of an analog curve, from the previous value's level to this value's.
    void Segment(const CurveChannel& c, std::string recorded, std::int64_t x, bool first,
                 std::pair<std::int64_t, std::int64_t> limits, std::optional<float>& previous) {
        std::replace(recorded.begin(), recorded.end(), '.', ',');
        std::optional<float> value;
        try {
            value = ReadValue(c.unitPrefix.empty() ? recorded
                                                   : ScaleToUnitPrefix(recorded, c.unitPrefix));
        } catch (const txt::EConvertError&) {
        }
        if (!Readable(value)) {
            previous.reset();
            return;
        }
        // The curve shows a negative value's magnitude.
        const float v = !recorded.empty() && recorded[0] == '-' ? -*value : *value;
        const std::int64_t now = Level(v, limits);
        const std::int64_t before = previous && !first ? Level(*previous, limits) : now;
        const bool joined = previous.has_value() && !first;
        previous = v;
        int y1 = page_.Py(static_cast<double>(kPlotBottom - before));
        int y2 = page_.Py(static_cast<double>(kPlotBottom - now));
        if (!joined || (y1 < page_.Y0 && y2 < page_.Y0) || (y1 > page_.B && y2 > page_.B))
            return;
        y1 = std::clamp(y1, page_.Y0, page_.B);
        y2 = std::clamp(y2, page_.Y0, page_.B);
        Line(page_.Px(x - Zoom()), y1, page_.Px(x), y2);
    }

    // A scale beside the chart and a legend line below it for each coloured analog channel,
    // drawn or not.
    void Scales() {
        canvas_->Pen.Width = 2;
        int column = 0;
        const double chartHeight = kPlotBottom * 1.9 * page_.s;
        for (int unit = 1; unit <= kUnitCount; ++unit) {
            for (const CurveChannel& c : UnitOf(unit).channels) {
                if (c.digital != "N" || c.trip != "N")
                    continue;
                const std::optional<std::int64_t> color = Readable(ReadNumber(c.color));
                if (!color || *color == 0)
                    continue;
                const auto limits = Limits(c);
                if (!limits)
                    continue;
                ++column;
                canvas_->Font.Color = Ink(*color);
                canvas_->Pen.Color = Ink(*color);
                const auto [min, max] = *limits;
                const int labelX = Pixel(page_.W * (0.702 + 0.04 * column));
                for (int i = 0; i <= kScaleTicks; ++i) {
                    const double value =
                        static_cast<double>(max - min) * i * 0.125 + static_cast<double>(min);
                    canvas_->TextOut(labelX, Pixel((1 - 0.125 * i) * chartHeight + page_.Y0),
                                     FixedDecimalText(txt::FloatToStr(value), 2));
                }
                const int axisX = Pixel(page_.W * (0.7 + 0.04 * column));
                canvas_->TextOut(axisX, Pixel(0.85 * page_.Y0), c.unitPrefix + c.unit);
                canvas_->TextOut(page_.X(0.06), Pixel((4.6 + 0.25 * column) * page_.Y0),
                                 UnitTag(unit) + c.description);
                Line(axisX, Pixel(chartHeight + page_.Y0), axisX, page_.Y0);
                for (int i = 0; i <= kScaleTicks; ++i) {
                    const int y = Pixel(i * kPlotBottom * 0.125 * 1.9 * page_.s + page_.Y0);
                    Line(axisX, y, axisX + 100, y);
                }
            }
        }
    }

    bool SecondPageDue() const {
        for (const CurvePrintout::Unit& u : p_.units)
            for (const CurveChannel& c : u.channels)
                if (IsTraced(c))
                    return true;
        return false;
    }

    // The traces of the drawn trip and digital channels on page 2.
    void Traces() {
        printer_.NewPage();
        canvas_ = &printer_.Canvas();
        const int top = page_.Y(0.3);
        const int bottom = page_.Y(0.8);
        canvas_->Pen.Color = kGridGrey;
        canvas_->Pen.Width = 2;
        for (int y : {top, bottom})
            Line(page_.Px(-kLeadSteps - Zoom()), y, page_.Px(kLastStep), y);
        TimeMarkLines(top, bottom);
        canvas_->Pen.Color = gfx::clBlack;
        for (int unit = 1; unit <= kUnitCount; ++unit)
            UnitTraces(unit);
    }

    void UnitTraces(int unit) {
        if (!Drawn(unit))
            return;
        const CurvePrintout::Unit& u = UnitOf(unit);
        struct Row {
            std::optional<gfx::TColor> ink;
            std::optional<std::int64_t> max;
            bool raised = false;  // a trip channel with a Min other than -1 rises when active
        };
        std::vector<Row> rows(u.channels.size());
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const CurveChannel& c = u.channels[r];
            if (!IsTraced(c))
                continue;
            if (const auto color = Readable(ReadNumber(c.color)))
                rows[r].ink = Ink(*color);
            rows[r].max = Readable(txt::TryStrToInt(c.max));
            if (c.trip == "Y") {
                const std::optional<std::int64_t> min = Readable(ReadNumber(c.min));
                if (!min)
                    rows[r].max.reset();
                rows[r].raised = min && *min + 1 != 0;
            }
        }
        // Below the traces, the second line a text height and an eighth of one under the first:
        // a label's box is filled when it is written, so closer lines would cut each other's
        // texts.
        const int firstLine = page_.Y(0.81);
        const int lineHeight = canvas_->TextHeight("0");
        TimeLabels labels(page_, p_, unit, {firstLine, firstLine + lineHeight + lineHeight / 8});
        const int penWidth = CurvePenWidth(unit, p_.lineWidthChoice);
        WalkShownSamples(p_, u.samples, [&](const SampleFields& sample, std::int64_t x, bool) {
            labels.At(*canvas_, sample, x);
            for (std::size_t r = 0; r < rows.size(); ++r) {
                const Row& row = rows[r];
                const std::size_t field = r + 3;
                if (!row.ink || !row.max || field >= sample.size())
                    continue;
                canvas_->Pen.Width = penWidth;
                canvas_->Pen.Color = *row.ink;
                const CurveChannel& c = u.channels[r];
                const std::string label = UnitTag(unit) + c.description;
                // Max places the trace: 100 at the top line, 0 at the bottom line.
                const double base = (100 - static_cast<double>(*row.max)) * 0.005 + 0.3;
                if (c.trip == "Y") {
                    const std::string_view value = sample[field];
                    const bool active = value.size() >= 2 && value[1] == ':'
                                            ? value.substr(2) != "0"
                                            : value != u.noTripText;
                    const int y = Pixel(page_.H * base);
                    const int rise = active && row.raised ? page_.Y(0.005) : 0;
                    Line(page_.Px(x - Zoom()), y - rise, page_.Px(x), y - rise);
                    TraceLabel(Pixel(y - 0.01 * page_.H), label);
                    continue;
                }
                BitTraces(sample[field], base, x, label);
            }
        });
    }

    // The bit rows of a digital value: each position other than "-" is the next row down, raised
    // while it reads "H".
    void BitTraces(std::string_view value, double base, std::int64_t x, const std::string& label) {
        int bitRow = 0;
        for (std::size_t position = 1; position <= std::min(value.size(), kBitPositions);
             ++position) {
            const char bit = value[position - 1];
            if (bit == '-')
                continue;
            ++bitRow;
            const int y = Pixel(page_.H * (base + bitRow * 0.025));
            const int level = bit == 'H' ? y - page_.Y(0.005) : y;
            Line(page_.Px(x - Zoom()), level, page_.Px(x), level);
            TraceLabel(Pixel(y - 0.01 * page_.H), label + " " + std::to_string(position));
        }
    }

    // A trace's label beside the chart, written once although every sample places it.
    void TraceLabel(int y, const std::string& text) {
        if (!labelsWritten_.insert({y, text}).second)
            return;
        canvas_->Font.Color = gfx::clBlack;
        canvas_->TextOut(page_.X(0.75), y, text);
    }

    gfx::TPrinter& printer_;
    gfx::TCanvas* canvas_;  // the page being drawn
    const CurvePrintout& p_;
    PageGeometry page_;
    bool complete_ = true;
    std::set<std::pair<int, std::string>> labelsWritten_;
};

}  // namespace

std::vector<CurveChannel> CurveChannelsFromTable(const RecordValueTable& table) {
    std::vector<CurveChannel> channels;
    for (int row = 1; row < table.RowCount(); ++row) {
        const auto cell = [&](int column) { return table.Cell(column, row); };
        channels.push_back({cell(kRecDescription), cell(kRecUnitPrefix), cell(kRecUnit),
                            cell(kRecColor), cell(kRecDigital), cell(kRecTrip), cell(kRecMin),
                            cell(kRecMax), cell(kRecDraw)});
    }
    return channels;
}

bool PrintCurves(gfx::TPrinter& printer, const CurvePrintout& printout) {
    bool complete = true;
    PrintLandscapeDocument(printer, [&] { complete = CurvePages(printer, printout).Print(); });
    return complete;
}

}  // namespace pultrix
