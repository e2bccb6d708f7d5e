// The command editor's and the configuration editor's printouts printed into PDF files and read
// back: the texts land on the page in their order, the configuration table across the page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "KorvaneFixture.h"
#include "korvane/curves/TIstWertKurvePrintout.h"
#include "korvane/drive/TSprache.h"
#include "korvane/windows/TBlockPrintout.h"
#include "korvane/windows/TCfgEditorDialog.h"
#include "korvane/windows/TCfgPrintout.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtProgram.h"
#include "platform/runtime/UserInteraction.h"
#include "platform/ui/Form.h"
#include "platform/ui/Printers.h"
#include "tests/platform/qt/PdfReadBack.h"

namespace {

class PrintoutPdfTest : public KorvaneTest {
  protected:
    void SetUp() override {
        KorvaneTest::SetUp();
        qtp::EnsureApplication();
        UseLanguage(ShippedLanguage("englisch.lng"));
        language = std::make_unique<korvane::TSprache>(nullptr, loop, services, Settings());
    }
    rt::PrintSetup Pdf(const std::string& name) {
        rt::PrintSetup setup{"PDF", Path(name)};
        setup.paperSize = "A4";
        return setup;
    }

    std::unique_ptr<korvane::TSprache> language;
};

TEST_F(PrintoutPdfTest, ACommandBlockPrintsNumberedLines) {
    ui::TForm form("Form");
    ui::TRichEdit editor(&form, "Editor");
    editor.SetText("; lift program\r\nF3=12 ; speed\r\nX1\r\n");
    qtp::QtPrinter printer(Pdf("block.pdf"));
    korvane::TBlockPrintout printout("Command block 5", editor, *language);
    printout.Print(printer);

    ASSERT_EQ(pdf_read_back::PageCount(Path("block.pdf")), 1);
    const std::string text = pdf_read_back::PageText(Path("block.pdf"), 1);
    std::size_t at = 0;
    for (const char* expected :
         {"Command block 5", "Page 1", "0", "; lift program", "1", "F3=12", "; speed", "2", "X1"}) {
        at = text.find(expected, at);
        ASSERT_NE(at, std::string::npos) << expected;
    }
}

TEST_F(PrintoutPdfTest, AConfigurationOf207xPrintsAcrossThePage) {
    Write("lift.cfg", "[Parameter]\r\nF1=Speed;0x0;rpm;0;1000;0.1;0x00010000;g\r\n");
    Settings().Session.SelectFamilyOf(2075);
    korvane::TCfgEditorDialog editor(nullptr, *language, Settings(), Path("lift.cfg"));
    editor.Create();
    qtp::QtPrinter printer(Pdf("cfg.pdf"));
    printer.SetOrientation(gfx::TPrinterOrientation::Landscape);
    korvane::TCfgPrintout printout("Configuration", editor, *language);
    printout.Print(printer);

    const std::string path = Path("cfg.pdf");
    ASSERT_GE(pdf_read_back::PageCount(path), 2);
    EXPECT_NE(pdf_read_back::Info(path, "Page size").find("842 x 595"), std::string::npos);
    const std::string first = pdf_read_back::PageText(path, 1);
    for (const char* expected : {"lift.cfg", "Page 1", "F1", "Speed", "rpm", "norm.", "integer"})
        EXPECT_NE(first.find(expected), std::string::npos) << expected;
    // F1's address is the one its entry gives.
    const std::size_t speed = first.find("Speed");
    ASSERT_NE(speed, std::string::npos);
    EXPECT_EQ(first.substr(first.find("0x", speed), 6), "0x0000");
    const std::string last = pdf_read_back::PageText(path, pdf_read_back::PageCount(path));
    EXPECT_NE(last.find("0E6E"), std::string::npos);
}

TEST_F(PrintoutPdfTest, TheCurvePrintoutsFooterEndsOnTheLandscapePage) {
    korvane::CurveSetup setup;
    setup.Diagrams.resize(1);
    setup.AddCurve(0, {"NIST", "0x1ce", "", "", "", "", "", "", "rpm", "-1500", "1500"});
    setup.Messdauer = 2.0f;
    const std::vector<korvane::nPktStruct> samples;
    qtp::QtPrinter printer(Pdf("curves.pdf"));
    korvane::TIstWertKurvePrintout printout(
        *language, {&setup, &samples, "", true, {2026, 3, 4, 5, 6}}, printer);
    printout.Print();

    const std::string path = Path("curves.pdf");
    ASSERT_EQ(pdf_read_back::PageCount(path), 1);
    EXPECT_NE(pdf_read_back::Info(path, "Page size").find("842 x 595"), std::string::npos);
    const korvane::TVersionInfo& version = language->ProgramVersion();
    const std::string internalName = version.GetString("InternalName").value_or("");
    const std::string fileVersion = version.GetString("FileVersion").value_or("");
    ASSERT_FALSE(fileVersion.empty());
    // The four footer lines in their order, the last two (the versions) included.
    const std::string text = pdf_read_back::PageText(path, 1);
    std::size_t at = 0;
    for (const std::string& expected :
         {std::string("Data source : QLT"), std::string("04.03.2026 05:06"), internalName,
          fileVersion}) {
        at = text.find(expected, at);
        ASSERT_NE(at, std::string::npos) << expected;
    }
}

// Two diagrams to the landscape page: each with its grid and its time labels below it, the lower
// one too, all on the paper (a diagram printed past the page's lower edge is cut off there).
TEST_F(PrintoutPdfTest, BothDiagramsOfAPageAndTheirTimeLabelsStayOnThePaper) {
    korvane::CurveSetup setup;
    setup.Diagrams.resize(3);
    setup.AddCurve(0, {"NIST", "0x1ce", "", "", "", "", "", "", "rpm", "-1500", "1500"});
    setup.AddCurve(1, {"UDC", "0x1d0", "", "", "", "", "", "", "V", "0", "800"});
    setup.AddCurve(2, {"IST", "0xe30", "", "", "", "", "", "", "A", "0", "4000"});
    setup.Messdauer = 4.0f;
    std::vector<korvane::nPktStruct> samples(2);
    samples[1].Time = 4.0f;
    qtp::QtPrinter printer(Pdf("diagrams.pdf"));
    korvane::TIstWertKurvePrintout printout(
        *language, {&setup, &samples, "", true, {2026, 3, 4, 5, 6}}, printer);
    printout.Print();

    const std::string path = Path("diagrams.pdf");
    ASSERT_EQ(pdf_read_back::PageCount(path), 2);
    const double pageHeight = 595;  // A4 across, in points
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        // A set of time labels below each diagram of the page, inside the page.
        std::vector<double> labelTops;
        for (const pdf_read_back::Word& word : pdf_read_back::PageWords(path, page)) {
            if (word.text != "t=0" && word.text != "2.00" && word.text != "4.00")
                continue;
            EXPECT_LT(word.yMax, pageHeight) << word.text;
            if (word.text == "t=0")
                labelTops.push_back(word.yMin);
        }
        ASSERT_EQ(labelTops.size(), page == 1 ? 2u : 1u);
        if (page == 1) {
            EXPECT_GT(labelTops[1], labelTops[0] + pageHeight / 3);
        }
        // Every diagram's eleven horizontal grid lines are on the paper (at 72 dots per inch a
        // pixel is a point): rows inked across at least 40 % of the plot's width, adjacent rows
        // taken as one line. The lowest lies above the lowest time labels.
        const pdf_read_back::GreyPage grey = pdf_read_back::RenderGrey(path, page, 72);
        const int plotWidth = grey.width * 8 / 10;
        std::vector<int> lines;
        for (int y = 0; y < grey.height; ++y) {
            int inked = 0;
            for (int x = 0; x < plotWidth; ++x)
                inked += grey.At(x, y) < 250 ? 1 : 0;
            if (inked * 10 < plotWidth * 4)
                continue;
            if (lines.empty() || y > lines.back() + 1)
                lines.push_back(y);
            else
                lines.back() = y;
        }
        EXPECT_EQ(lines.size(), labelTops.size() * 11);
        ASSERT_FALSE(lines.empty());
        EXPECT_LT(lines.back(), labelTops.back());
    }
}

TEST_F(PrintoutPdfTest, AConfigurationPrintedWhereNoPrinterIsSetUpGoesThroughThePrintDialog) {
    Write("Korvane.dat", "[Freigabe]\r\nbremse=1;Brake\r\n");
    Write("lift.cfg", "[Auswahl]\r\nbremse=1\r\n");
    Settings().Session.SelectFamilyOf(2082);  // portrait: printed without asking first
    rt::SetUserInteraction(&services);
    qtp::InstallQtPrinter();
    rt::PrintSetup kept;
    kept.printerName = "no-such-printer-here";  // the printer the program knows is gone
    {
        korvane::TCfgEditorDialog editor(nullptr, *language, Settings(), Path("lift.cfg"));
        editor.printerSetup = &kept;
        editor.openPrinter = [](rt::PrintSetup& setup) { return ui::OpenPrinter(setup); };
        editor.Create();
        services.AnswerPrintDialog(Pdf("cfg208x.pdf"));
        editor.Command(korvane::TCfgEditorDialog::kPrint);
    }
    ui::SetPrinterOpener(nullptr);
    rt::SetUserInteraction(nullptr);

    EXPECT_TRUE(reported.empty()) << reported.front();
    EXPECT_TRUE(services.MessageTexts().empty());
    EXPECT_EQ(kept.outputFile, Path("cfg208x.pdf"));
    ASSERT_EQ(pdf_read_back::PageCount(Path("cfg208x.pdf")), 1);
    const std::string text = pdf_read_back::PageText(Path("cfg208x.pdf"), 1);
    EXPECT_NE(text.find("bremse"), std::string::npos) << text;
    EXPECT_NE(text.find("Brake"), std::string::npos) << text;
}

}  // namespace
