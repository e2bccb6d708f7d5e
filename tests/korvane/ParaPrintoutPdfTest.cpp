// The parameter printout printed into a PDF file and read back: the header, the identity rows
// and the list's columns on the paper.
#include <filesystem>

#include "DriveChoice.h"
#include "KorvaneFixture.h"
#include "korvane/drive/TSprache.h"
#include "korvane/windows/TParaPrintout.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtProgram.h"
#include "tests/platform/qt/PdfReadBack.h"

namespace {

// Adds nothing to KorvaneTest; it only gives these tests their own name.
class ParaPrintoutPdfTest : public KorvaneTest {};

TEST_F(ParaPrintoutPdfTest, TheListAndItsHeaderReachThePaper) {
    qtp::EnsureApplication();
    UseLanguage(ShippedLanguage("englisch.lng"));
    korvane::TSprache language(nullptr, loop, services, Settings());
    ASSERT_NE(language.Library(), nullptr);
    // The model number 2075 and the file name set on the next line are what the identity rows
    // below must show.
    ChooseDrive(Settings().Session, Settings().Session.ComPortNumber, 2075);
    Settings().Profile.CnfPath.Set("anlage.cfg");

    korvane::ParaPrintout source;
    source.lines = {"F1\tSpeed\t500\trpm", "F3\tRamp\t6.000\ts"};
    // The closing -1 ends the stops; at a page width of 1000 these stops map to 204, 690 and 794.
    source.tabStops = {30, 170, 200, 259, -1};
    source.lineGroups = true;
    source.fileName = "motor.kom";
    const std::string path = Path("parameters.pdf");
    rt::PrintSetup setup{"PDF", path};
    setup.paperSize = "A4";
    qtp::QtPrinter printer(setup);
    korvane::TParaPrintout printout(language, Settings(), source, rt::Now());
    // Print returns the number of pages, so two short lines must fit on one.
    ASSERT_EQ(printout.Print(printer), 1);

    ASSERT_EQ(pdf_read_back::PageCount(path), 1);
    const std::string text = pdf_read_back::PageText(path, 1);
    // The expected texts come from the loaded language, so they follow whatever the English file
    // holds.
    for (const std::string& expected :
         {language.Text(13809), language.Format(13865, {"anlage.cfg"}),
          language.Format(13866, {"motor.kom"}), language.Format(13868, {2075LL}),
          std::string("Ramp"), std::string("6.000")})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    // The columns keep their order on the line.
    const std::size_t ramp = text.find("Ramp");
    // Searching backwards from "Ramp" finds the key of that same line; a missing key gives npos
    // and fails the check.
    EXPECT_LT(text.rfind("F3", ramp), ramp);
    EXPECT_LT(ramp, text.find("6.000"));
}

}  // namespace
