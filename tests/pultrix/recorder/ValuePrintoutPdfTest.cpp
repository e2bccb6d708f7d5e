// The value printout printed into a PDF file and read back: one landscape page whose module grid
// reaches its last line on the paper.

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtProgram.h"
#include "pultrix/recorder/ValuePrintout.h"
#include "tests/platform/qt/PdfReadBack.h"

namespace {

TEST(ValuePrintoutPdf, OneLandscapePageWithBothModuleBands) {
    qtp::EnsureApplication();
    pultrix::ValuePrintout printout;
    printout.header.unitCaption = "Unit";
    printout.header.fileNameCaption = "Complete File Name";
    printout.header.path = "/data/run1.rec";
    printout.units[0] = {"QTR", "QTR-0022"};
    printout.values = {{"Speed", "50,0", "Hz"}, {"Current", "12,5", "A"}};
    // Captions Row1 upward, one per register row, make each band's rows findable in the extracted
    // text.
    for (int z = 0; z < pultrix::ValuePrintout::kRegisterRows; ++z)
        printout.rowCaptions[static_cast<std::size_t>(z)] = "Row" + std::to_string(z + 1);
    printout.modules[0].type = "M1";
    // The fifteenth register of the first module gets value 99 and unit V, which the page shows
    // joined as "99 V".
    printout.modules[0].registers[14] = {"", "99", "V"};

    // The process id in the name keeps concurrent test runs from writing the same temporary file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("value-printout-" + std::to_string(::getpid()) + ".pdf");
    rt::PrintSetup setup{"PDF", path.string()};
    setup.paperSize = "A4";
    qtp::QtPrinter printer(setup);
    pultrix::PrintValues(printer, printout);
    // The page comes out landscape (checked below), yet the printer reports portrait once printing
    // returns.
    EXPECT_EQ(printer.Orientation(), gfx::TPrinterOrientation::Portrait);

    ASSERT_EQ(pdf_read_back::PageCount(path.string()), 1);
    // An A4 page measures 595 x 842 points, so 842 x 595 means the page lies on its long side.
    EXPECT_NE(pdf_read_back::Info(path.string(), "Page size").find("842 x 595"), std::string::npos);
    const std::string text = pdf_read_back::PageText(path.string(), 1);
    for (const char* expected : {"Complete File Name", "/data/run1.rec", "QTR-0022", "Speed",
                                 "50,0 Hz", "12,5 A", "PEBB 1", "PEBB 15", "99 V"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    // Both bands' captions, the bottom band's last one included.
    const std::size_t first = text.find("Row15");
    ASSERT_NE(first, std::string::npos);
    // Searching from one past the first match finds the second Row15, the bottom band's last
    // caption.
    EXPECT_NE(text.find("Row15", first + 1), std::string::npos);
    EXPECT_TRUE(pdf_read_back::PageHasInk(path.string(), 1));
    std::filesystem::remove(path);
}

}  // namespace
