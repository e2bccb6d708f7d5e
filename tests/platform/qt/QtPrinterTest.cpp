/*
 * Drives a QtPrinter set up by PdfSetup to write a PDF into the temporary folder, then reads the
 * file back through pdf_read_back to check the page count, the page size in points, the text on
 * each page and the ink. Each test first makes sure a QApplication exists. A PdfFile names its
 * file after the process id and the case, and deletes the file when it leaves scope. Printing
 * follows the order BeginDoc, drawing on Canvas, NewPage, EndDoc, and the file is read only after
 * EndDoc. Other tests check that ApplyPrintSetup and PrintSetupOf carry a setup into a QPrinter
 * and back, and that HasDestination turns down an unknown printer name.
 */
#include "platform/qt/QtPrinter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <regex>

#include <unistd.h>

#include "tests/platform/qt/PdfReadBack.h"

namespace {

namespace fs = std::filesystem;

// Creates the application only once per process: later calls find the instance and return. The
// object is never deleted and lives for the rest of the run.
void EnsureApplication() {
    if (QCoreApplication::instance())
        return;
    // argc and argv are static because QApplication keeps references to them for its whole life,
    // and locals would dangle once this function returns.
    static int argc = 1;
    static char name[] = "qt_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// A PDF file in the temporary folder, removed when the test is over.
class PdfFile {
  public:
    // Example: the name "A41" in process 4242 gives <temp>/qt-printer-4242-A41.pdf.
    explicit PdfFile(const std::string& name)
        : path_(fs::temp_directory_path() /
                ("qt-printer-" + std::to_string(::getpid()) + "-" + name + ".pdf")) {}
    // Removing a file that was never written only returns false, so a case that stopped before
    // EndDoc still leaves scope quietly.
    ~PdfFile() { fs::remove(path_); }
    std::string Path() const { return path_.string(); }

  private:
    fs::path path_;
};

// The setup that every file-printing test here uses: printer name "PDF", the given file, paper
// name and orientation; all other fields keep PrintSetup's defaults.
rt::PrintSetup PdfSetup(const std::string& path, const std::string& paper, bool landscape) {
    rt::PrintSetup setup;
    setup.printerName = "PDF";
    setup.outputFile = path;
    setup.paperSize = paper;
    setup.landscape = landscape;
    return setup;
}

// The page size pdfinfo reports, in whole points ("595 x 842").
std::string PageSizePoints(const std::string& path) {
    const std::string size = pdf_read_back::Info(path, "Page size");
    std::smatch m;
    // Without a "w x h" pair, the raw text is returned so that the failing comparison shows what
    // pdfinfo printed.
    if (!std::regex_search(size, m, std::regex(R"(([\d.]+) x ([\d.]+))")))
        return size;
    // Rounding turns "595.276 x 841.89" into "595 x 842".
    return std::to_string(std::lround(std::stod(m[1]))) + " x " +
           std::to_string(std::lround(std::stod(m[2])));
}

TEST(QtPrinter, PrintsPagesIntoAPdfFileOnThePaperChosen) {
    EnsureApplication();
    struct Case {
        const char* paper;
        bool landscape;
        const char* points;
    };
    // A4 portrait is 595 x 842 points and Letter 612 x 792; landscape A4 swaps the two numbers to
    // 842 x 595.
    for (const Case c : {Case{"A4", false, "595 x 842"}, Case{"Letter", false, "612 x 792"},
                         Case{"A4", true, "842 x 595"}}) {
        SCOPED_TRACE(std::string(c.paper) + (c.landscape ? " landscape" : ""));
        // to_string of the bool gives "0" or "1", so the two A4 cases write to different files
        // ("A40" and "A41").
        const PdfFile file(std::string(c.paper) + std::to_string(c.landscape));
        const std::string path = file.Path();
        qtp::QtPrinter printer(PdfSetup(path, c.paper, c.landscape));
        EXPECT_EQ(printer.Orientation(), c.landscape ? gfx::TPrinterOrientation::Landscape
                                                     : gfx::TPrinterOrientation::Portrait);
        printer.BeginDoc();
        // The page size is read after BeginDoc. Positions are given as fractions of it (a tenth, a
        // half, nine tenths), so they land on the page for every paper.
        const int width = printer.PageWidth();
        const int height = printer.PageHeight();
        EXPECT_EQ(width > height, c.landscape);
        gfx::TCanvas& canvas = printer.Canvas();
        canvas.Font.Style = gfx::fsBold;
        canvas.TextOut(width / 10, height / 10, "First page");
        // A 20-unit pen draws a line wide enough for PageHasInk to find ink on page 1.
        canvas.Pen.Width = 20;
        canvas.MoveTo(width / 10, height / 2);
        canvas.LineTo(width * 9 / 10, height / 2);
        printer.NewPage();
        EXPECT_EQ(printer.PageNumber(), 2);
        EXPECT_EQ(printer.Canvas().Font.Style, gfx::fsBold);  // the font carries over
        printer.Canvas().TextOut(width / 10, height / 10, "Second page");
        printer.EndDoc();

        // ASSERT stops the case here, so pages 1 and 2 are never read from a file with the wrong
        // number of pages.
        ASSERT_EQ(pdf_read_back::PageCount(path), 2);
        EXPECT_EQ(PageSizePoints(path), c.points);
        EXPECT_NE(pdf_read_back::PageText(path, 1).find("First page"), std::string::npos);
        EXPECT_NE(pdf_read_back::PageText(path, 2).find("Second page"), std::string::npos);
        EXPECT_TRUE(pdf_read_back::PageHasInk(path, 1));
    }
}

TEST(QtPrinter, FontsKeepTheirPointSizeOnPaper) {
    EnsureApplication();
    const PdfFile file("font");
    const std::string path = file.Path();
    qtp::QtPrinter printer(PdfSetup(path, "A4", false));
    printer.BeginDoc();
    printer.Canvas().TextOut(100, 100, "Measured");
    printer.EndDoc();
    // The word's box in points: an 8-point font gives a line about 9 points high.
    const std::string boxes =
        pdf_read_back::Output("pdftotext -bbox " + pdf_read_back::Quoted(path) + " -");
    std::smatch m;
    // Reads yMin and yMax of the word "Measured" from the word boxes in pdftotext's output; their
    // difference is the word's height in points.
    ASSERT_TRUE(std::regex_search(
        boxes, m, std::regex(R"re(yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">Measured)re")));
    const double height = std::stod(m[2]) - std::stod(m[1]);
    EXPECT_GT(height, 6.0);
    EXPECT_LT(height, 12.0);
}

TEST(QtPrinter, SetupRoundTripsThroughThePrinter) {
    EnsureApplication();
    // This QPrinter only holds settings. Nothing is printed, so "/tmp/out.pdf" is never written.
    QPrinter printer(QPrinter::HighResolution);
    rt::PrintSetup setup = PdfSetup("/tmp/out.pdf", "Letter", true);
    setup.copies = 2;
    qtp::ApplyPrintSetup(setup, printer);
    const rt::PrintSetup back = qtp::PrintSetupOf(printer);
    EXPECT_EQ(back.printerName, "PDF");
    EXPECT_EQ(back.outputFile, "/tmp/out.pdf");
    EXPECT_EQ(back.paperSize, "Letter");
    EXPECT_TRUE(back.landscape);
    EXPECT_EQ(back.copies, 2);
}

TEST(QtPrinter, ADestinationIsAPrinterOfTheSystemOrAFileToPrintInto) {
    EnsureApplication();
    // A PDF setup with an output file has a destination; a printer name that the system does not
    // know has none.
    EXPECT_TRUE(qtp::QtPrinter(PdfSetup("/tmp/out.pdf", "A4", false)).HasDestination());
    rt::PrintSetup gone;
    gone.printerName = "no-such-printer-here";
    EXPECT_FALSE(qtp::QtPrinter(gone).HasDestination());
}

}  // namespace
