// The renderers over a recording loaded into the sample store, which reads each sample's fields
// from the file's bytes, against the same samples made in memory: the curves, the traces, the
// readout and the overview strip come out the same.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include "PlotFixture.h"
#include "pultrix/plot/OverviewStrip.h"
#include "pultrix/plot/StoredCurves.h"

namespace {

using namespace plottest;

using Call = std::tuple<std::string, std::vector<int>, std::string, gfx::TColor, int>;

// Keeps only operation, arguments, text, pen colour and pen width of each call, so two canvases
// compare with == on these alone.
std::vector<Call> CallsOf(const gfx::RecordingCanvas& canvas) {
    std::vector<Call> calls;
    for (const gfx::DrawCall& c : canvas.Calls())
        calls.emplace_back(c.Op, c.Args, c.Text, c.Pen.Color, c.Pen.Width);
    return calls;
}

// Sample i of unit 1 (an analog row, a bit row, a trip row and an analog row with a prefix)
// and of power module 1 (two registers).
std::vector<std::string> UnitValues(int i) {
    // Four fields of sample i: i = 37 gives "37.7", "HLHL-H", "F:0" (every seventh sample has
    // "F:12") and "-37,25".
    return {std::to_string(i % 90) + "." + std::to_string(i % 10), i % 2 ? "HLHL-H" : "LHLH-L",
            i % 7 ? "F:0" : "F:12", "-" + std::to_string(i % 40) + ",25"};
}
std::vector<std::string> ModuleValues(int i) {
    // Sample 37 gives "37" and "63".
    return {std::to_string(i % 60), std::to_string(100 - i % 100)};
}

struct Drawing {
    std::vector<Call> analog, digital, strip;
    std::vector<std::string> readout;
};

class LoadedSamplesTest : public ::testing::Test {
  protected:
    static constexpr int kSamples = 700;
    // Rows 5 to 10 get an empty draw field, as does module row 2, leaving rows 1 to 4 and module
    // row 1 to draw.
    Rows unit1{11};
    Rows module1{3};

    LoadedSamplesTest() {
        for (int r = 5; r <= 10; ++r)
            unit1.Set(r, Row{.draw = ""});
        unit1.Set(1, Row{.color = "255", .unit = "Hz"});
        unit1.Set(2, Row{.color = "65280", .digital = "F", .min = "4", .max = "40"});
        unit1.Set(3, Row{.color = "16711680", .trip = "Y", .min = "3", .max = "20"});
        unit1.Set(4, Row{.color = "65535", .min = "P", .max = "50", .prefix = "k", .unit = "W"});
        module1.Set(1, Row{.color = "16776960"});
        module1.Set(2, Row{.draw = ""});
    }

    // Every call draws on new surfaces, but unit1 and module1 are shared, so the readout holds the
    // value cells that the draw just made, read from rows 1 to 4 and 1 to 2.
    Drawing Draw(const plot::SampleLists& lists, std::int32_t firstShown) {
        Surfaces s;
        plot::PlotTables tables;
        tables.units[0] = unit1.Curve();
        tables.modules[0] = module1.Curve();
        tables.moduleRegisterCount = 2;
        const plot::PlotView view{
            .sampleCount = kSamples, .firstShown = firstShown, .loadedLines = kSamples + 1};
        const plot::PlotStyle style;
        plot::DrawCurvesFromLists(view, style, s.surfaces, tables, lists);
        plot::DrawOverviewStrip(view, style, s.surfaces, tables, lists);
        Drawing d{CallsOf(s.analog), CallsOf(s.digital), CallsOf(s.strip), {}};
        for (int r = 1; r <= 4; ++r)
            d.readout.push_back(unit1.Cell(pultrix::kRecValue, r));
        for (int r = 1; r <= 2; ++r)
            d.readout.push_back(module1.Cell(pultrix::kRecValue, r));
        return d;
    }
};

TEST_F(LoadedSamplesTest, ALoadedRecordingDrawsAsTheSameSamplesMadeInMemory) {
    std::vector<plot::Sample> unitList, moduleList;
    const auto path = std::filesystem::temp_directory_path() /
                      ("loaded-samples-" + std::to_string(::getpid()) + ".rec");
    {
        std::ofstream out(path, std::ios::binary);
        out << "14.12.2026\r\n1;QTR;T;V4.10;f.csv;\r\n2;;;;;\r\n3;;;;;\r\n4;;;;;\r\n";
        for (int m = 1; m <= 15; ++m)
            out << "PEBB" << m << ";" << (m == 1 ? "M" : "") << ";;\r\n";
        for (int k = 1; k <= 4; ++k)
            out << "Time ;Unit " << k << ";\r\n";
        for (int i = 0; i <= kSamples; ++i) {
            // Sample 250 gets the time "12:00:2,250".
            const std::string time = "12:00:" + std::to_string(i / 100) + "," + std::to_string(i);
            unitList.push_back(SampleOf(time, "1", UnitValues(i)));
            moduleList.push_back(SampleOf(time, "PEBB1", ModuleValues(i)));
            for (const plot::Sample* sample : {&unitList.back(), &moduleList.back()}) {
                // Field 0 of each sample is not written; each sample takes one line ending in CR
                // LF, the unit's line before the module's.
                for (std::size_t f = 1; f < sample->size(); ++f)
                    out << (*sample)[f] << ";";
                out << "\r\n";
            }
        }
    }
    pultrix::SampleStore store;
    std::array<int, pultrix::kSampleSources> fieldCounts{};
    // The counts sit at the same indices, 0 and 4, as the lists made in memory below.
    fieldCounts[0] = 13;
    fieldCounts[4] = 5;
    ASSERT_TRUE(store.LoadRecordingToLists(path.string(), fieldCounts));
    std::filesystem::remove(path);
    // The loop writes samples 0 to 700, hence 701.
    ASSERT_EQ(store.LoadedSampleCount(), kSamples + 1);

    plot::SampleLists made;
    made[0] = unitList;
    made[4] = moduleList;
    // A start before the first sample, -5, is compared as well as 0 and 37.
    for (const std::int32_t firstShown : {0, 37, -5}) {
        SCOPED_TRACE(firstShown);
        const Drawing fromMemory = Draw(made, firstShown);
        const Drawing fromStore = Draw(plot::ListsOf(store), firstShown);
        // Guards against two empty drawings comparing equal.
        EXPECT_GT(fromMemory.analog.size(), 1000u);
        EXPECT_GT(fromMemory.strip.size(), 1000u);
        EXPECT_EQ(fromStore.analog, fromMemory.analog);
        EXPECT_EQ(fromStore.digital, fromMemory.digital);
        EXPECT_EQ(fromStore.strip, fromMemory.strip);
        EXPECT_EQ(fromStore.readout, fromMemory.readout);
    }
}

}  // namespace
