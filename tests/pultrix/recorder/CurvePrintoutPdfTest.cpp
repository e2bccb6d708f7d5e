// The curve printout printed into a PDF file on US Letter and read back: the curves' page with
// its header, scales and legend, and the traces' page with their labels.

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtProgram.h"
#include "pultrix/recorder/CurvePrintout.h"
#include "tests/platform/qt/PdfReadBack.h"

namespace {

TEST(CurvePrintoutPdf, CurvesAndTracesOnTwoLandscapeLetterPages) {
    qtp::EnsureApplication();
    pultrix::CurvePrintout printout;
    printout.header.unitCaption = "Unit";
    printout.header.fileNameCaption = "Complete File Name";
    printout.header.dateCaption = "Date";
    printout.header.path = "/data/run1.rec";
    printout.header.recordingDate = "01.12.2026";
    printout.units[0] = {"QTR", "QTR-0022", {}, nullptr, "No trip"};
    auto& channels = printout.units[0].channels;
    channels.push_back({"Speed", "", "Hz", "255", "N", "N", "0", "100", "ON"});
    channels.push_back({"Fault", "", "", "0", "N", "Y", "0", "50", "ON"});
    while (channels.size() < 10)
        channels.push_back({"Spare", "", "", "0", "N", "N", "0", "100", ""});
    std::vector<pultrix::SampleStore::Sample> samples;
    for (int i = 0; i <= 40; ++i)
        samples.push_back({"", "10:00:" + std::to_string(10 + i) + ",000", "1",
                           std::to_string(i * 2), i > 20 ? "F:3" : "F:0"});
    printout.units[0].samples = &samples;
    printout.sampleCount = 40;

    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("curve-printout-" + std::to_string(::getpid()) + ".pdf");
    rt::PrintSetup setup{"PDF", path.string()};
    setup.paperSize = "Letter";
    qtp::QtPrinter printer(setup);
    EXPECT_TRUE(pultrix::PrintCurves(printer, printout));
    EXPECT_EQ(printer.Orientation(), gfx::TPrinterOrientation::Portrait);

    ASSERT_EQ(pdf_read_back::PageCount(path.string()), 2);
    EXPECT_NE(pdf_read_back::Info(path.string(), "Page size").find("792 x 612"), std::string::npos);
    const std::string curves = pdf_read_back::PageText(path.string(), 1);
    for (const char* expected :
         {"Complete File Name", "/data/run1.rec", "1: QTR-0022", "01.12.2026", "10:00:11,000",
          "0,00", "50,00", "100,00", "Hz", "1: Speed"})
        EXPECT_NE(curves.find(expected), std::string::npos) << expected;
    EXPECT_EQ(curves.find("1: Fault"), std::string::npos);
    const std::string traces = pdf_read_back::PageText(path.string(), 2);
    EXPECT_NE(traces.find("1: Fault"), std::string::npos);
    EXPECT_EQ(traces.find("1: Speed"), std::string::npos);
    for (int page : {1, 2})
        EXPECT_TRUE(pdf_read_back::PageHasInk(path.string(), page)) << page;

    // The traces' page writes its time labels on two lines below the chart, one under the
    // other: each lies whole on the page and the lower one begins where the upper one ends.
    std::vector<pdf_read_back::Word> labels;
    for (const pdf_read_back::Word& word : pdf_read_back::PageWords(path.string(), 2))
        if (word.text.rfind("10:00:", 0) == 0)
            labels.push_back(word);
    ASSERT_EQ(labels.size(), 2u);
    const pdf_read_back::Word& upper = labels[0].yMin < labels[1].yMin ? labels[0] : labels[1];
    const pdf_read_back::Word& lower = labels[0].yMin < labels[1].yMin ? labels[1] : labels[0];
    EXPECT_GE(lower.yMin, upper.yMax) << upper.text << " over " << lower.text;
    EXPECT_LT(lower.yMax, 612);
    std::filesystem::remove(path);
}

}  // namespace
