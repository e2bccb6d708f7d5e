// The parameter printout from the parameter window and the main menu: what it gathers from the
// program, and the printed PDF read back page by page.

#include <filesystem>

#include "ShellFixture.h"
#include "platform/gfx/RecordingPrinter.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtProgram.h"
#include "platform/ui/Printers.h"
#include "pultrix/parameters/ParameterPrintout.h"
#include "pultrix/shell/BrandLogo.h"
#include "tests/platform/qt/PdfReadBack.h"
#include "tests/pultrix/parameters/PrintoutFixture.h"

namespace {

using gfx::DrawCall;
using Kind = rt::ShownInteraction::Kind;

// The fixture prints two ways: through a real QtPrinter for the PDF tests, and through a recording
// printer installed by RecordPrintJobs for the tests that check what the program draws. Each
// recorded job ends up in `printers`.
class ParameterPrintingTest : public shelltest::ShellFixture {
  protected:
    // The Qt application must exist before any QtPrinter or PDF read-back is used, so it is made
    // once for the whole suite.
    static void SetUpTestSuite() { qtp::EnsureApplication(); }
    void TearDown() override {
        // The printer opener is global, and the one installed by RecordPrintJobs captures `this`.
        // Clearing it here stops later tests from reaching a lambda that points into this
        // destroyed fixture.
        ui::SetPrinterOpener(nullptr);
        ShellFixture::TearDown();
    }

    // A recording printer of an A4 page at 600 dots per inch that keeps its page 1's drawing
    // calls when the print job is over.
    struct KeptPrinter : gfx::RecordingPrinter {
        // `jobs` is held by reference, so the vector must outlive every printer. The fixture's
        // `printers` member does.
        explicit KeptPrinter(std::vector<std::vector<DrawCall>>& jobs)
            : RecordingPrinter(4961, 7016), jobs(jobs) {}
        // A job is recorded only when the program destroys its printer. A job that drew no page is
        // still logged as an empty call list, so printers.size() counts jobs, not pages.
        ~KeptPrinter() override {
            jobs.push_back(PageCount() > 0 ? Page(0).Calls() : std::vector<DrawCall>{});
        }
        std::vector<std::vector<DrawCall>>& jobs;
    };

    void RecordPrintJobs() {
        // Every print job opened after this call gets a fresh KeptPrinter, whatever setup the
        // dialog returned. The "PDF" setups the tests answer with are therefore never written to a
        // file.
        ui::SetPrinterOpener([this](const rt::PrintSetup&) -> std::unique_ptr<gfx::TPrinter> {
            return std::make_unique<KeptPrinter>(printers);
        });
    }

    // The texts printed on page 1, in order.
    static std::vector<std::string> Texts(const std::vector<DrawCall>& page) {
        // Only TextOut calls are kept. Pictures and lines are dropped, which is why the logo check
        // below searches the raw calls instead.
        std::vector<std::string> texts;
        for (const DrawCall& call : page)
            if (call.Op == "TextOut")
                texts.push_back(call.Text);
        return texts;
    }
    static bool Has(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    // The two sources differ in every printed field, so any text found on a page shows which
    // source was printed. The connected table has one parameter whose set C differs ("7") and one
    // left as built. The file table has its own parameter, and the file and the unit carry
    // different type and version texts.
    void FillSources(pultrix::PultrixProgram& p) {
        printout_test::Source connected;
        printout_test::Parameter changed;
        changed.name = "Acceleration";
        changed.sets = {"5", "5", "7", "5"};
        connected.Add(changed);
        printout_test::Parameter same;
        same.name = "Deceleration";
        connected.Add(same);
        p.Parameters.connected.table = connected.table;
        p.Parameters.connected.descriptions = connected.descriptions;
        printout_test::Source file;
        printout_test::Parameter fromFile;
        fromFile.name = "FileParameter";
        file.Add(fromFile);
        p.Parameters.file.table = file.table;
        p.Parameters.file.descriptions = file.descriptions;
        p.Parameters.fileIdentity.deviceType = "FILE-TYPE";
        p.Parameters.fileIdentity.softwareVersion = "9,99";
        // Unit 1 is copied, its texts changed, and the copy recorded back, so the connected
        // printout's "UNIT-TYPE" and "1,23" come from the sequencer's unit.
        comm::UnitIdentity unit = p.FormMain.Sequencer.Units()[1];
        unit.TypeText = "UNIT-TYPE";
        unit.VersionText = "1,23";
        p.FormMain.Sequencer.RecordUnit(1, unit);
        p.FormData.EditCompanyName.SetText("Lift Ltd");
        p.FormData.EditSerialNumber.SetText("SN-4711");
    }

    std::vector<std::vector<DrawCall>> printers;
};

TEST_F(ParameterPrintingTest, ButtonAndMenuPrintTheChosenSourceWithTheWindowsOptions) {
    auto& p = Start();
    FillSources(p);
    RecordPrintJobs();
    p.FormMain.Company.BrandKey = "TARVA";
    p.FormPar.CBGuru.SetChecked(true);
    // The guru box is ticked first so that clicking "changes only" can be seen to clear both other
    // options.
    p.FormPar.CBChangesOnly.UserClick();
    EXPECT_FALSE(p.FormPar.CBReadOuts.Checked());  // the options stay exclusive
    EXPECT_FALSE(p.FormPar.CBGuru.Checked());

    // Each print needs its own dialog answer. The path is never written, because the opener
    // returns a recording printer.
    dialogs.AnswerPrintDialog(rt::PrintSetup{"PDF", "/tmp/x.pdf"});
    p.FormMain.MenuPrintConn.Click();
    ASSERT_EQ(printers.size(), 1u);
    const std::vector<std::string> connected = Texts(printers[0]);
    EXPECT_TRUE(Has(connected, "UNIT-TYPE"));
    EXPECT_TRUE(Has(connected, "1,23"));
    EXPECT_TRUE(Has(connected, "Lift Ltd"));
    EXPECT_TRUE(Has(connected, "SN-4711"));
    EXPECT_TRUE(Has(connected, "Acceleration"));
    // "Deceleration" matches its defaults in every set, so the changes-only option leaves it out.
    EXPECT_FALSE(Has(connected, "Deceleration"));  // changes only
    // The brand key set above chooses the logo, and the first StretchDraw call on page 1 is taken
    // to be that logo.
    const auto logo = std::find_if(printers[0].begin(), printers[0].end(),
                                   [](const DrawCall& c) { return c.Op == "StretchDraw"; });
    ASSERT_NE(logo, printers[0].end());
    EXPECT_EQ(logo->Args[3], 367);  // the tall rectangle

    // Ticking read-outs clears changes-only, so the file print below lists its parameter even
    // though it is unchanged.
    p.FormPar.CBReadOuts.UserClick();
    EXPECT_FALSE(p.FormPar.CBChangesOnly.Checked());
    dialogs.AnswerPrintDialog(rt::PrintSetup{"PDF", "/tmp/x.pdf"});
    p.FormMain.MenuPrintFile.Click();
    ASSERT_EQ(printers.size(), 2u);
    const std::vector<std::string> file = Texts(printers[1]);
    EXPECT_TRUE(Has(file, "FILE-TYPE"));
    EXPECT_TRUE(Has(file, "FileParameter"));
    EXPECT_FALSE(Has(file, "Acceleration"));

    // The window's own button prints the checked source; a cancelled dialog prints nothing.
    dialogs.AnswerPrintDialog(std::nullopt);
    // With the dialog cancelled, no printer is opened and the job count stays at the two earlier
    // jobs.
    p.FormPar.PAR_BT_Print.Click();
    EXPECT_EQ(printers.size(), 2u);
    EXPECT_TRUE(reported.empty());
}

// With no source checked and no file loaded, each print command shows only the message box. No
// print dialog is shown and no printer is opened.
TEST_F(ParameterPrintingTest, NothingToPrintTellsTheUserWithoutAskingForAPrinter) {
    auto& p = Start();
    RecordPrintJobs();
    // Dialogs shown during start-up are counted first, so that only the two from the clicks below
    // are checked.
    const std::size_t before = dialogs.Shown().size();
    p.FormPar.PAR_RB_Conn.SetChecked(false);
    p.FormPar.PAR_RB_File.SetChecked(false);
    p.FormPar.PAR_BT_Print.Click();    // no source checked
    p.FormMain.MenuPrintFile.Click();  // no file opened
    const auto shown = dialogs.Shown();
    ASSERT_EQ(shown.size(), before + 2);
    for (std::size_t i = before; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].kind, Kind::MessageBox);
        EXPECT_EQ(shown[i].text, "There are no parameters to print.");
    }
    EXPECT_TRUE(printers.empty());
}

// These are real PDFs of 100 numbered rows: page 1 holds a number of rows that depends on the
// paper height, and the rest go to page 2.
TEST_F(ParameterPrintingTest, PrintedPdfCarriesTheRowsInOrderOnA4AndLetter) {
    auto& p = Start();
    printout_test::Source source;
    source.AddNumbered(100);
    pultrix::ParameterPrintout printout;
    printout.headings = {"Menu", "Name", "Unit", "Default", "A", "B", "C", "D"};
    printout.header.unitCaption = "Unit";
    printout.header.typeText = "UNIT-TYPE";
    printout.header.companyCaption = "Company";
    // The logo comes from the program's own brand resources. The assertion makes sure the ZEMA
    // brand yields a picture.
    printout.logo = pultrix::BrandLogo(p.FormMain, "ZEMA");
    ASSERT_NE(printout.logo.picture, nullptr);

    struct Case {
        const char* paper;
        int firstPageRows;  // of P1 to P100: Letter's shorter page holds fewer
    };
    // A4 fits 63 rows on page 1 and Letter fits 59, so page 2 holds rows 64 to 100 (37 rows) on A4
    // and rows 60 to 100 (41 rows) on Letter.
    for (const Case& c : {Case{"A4", 63}, Case{"Letter", 59}}) {
        SCOPED_TRACE(c.paper);
        const std::string path = Path(std::string("printout-") + c.paper + ".pdf");
        rt::PrintSetup setup{"PDF", path};
        setup.paperSize = c.paper;
        qtp::QtPrinter printer(setup);
        pultrix::PrintParameterTable(printer, source.table, source.descriptions, printout);

        ASSERT_EQ(pdf_read_back::PageCount(path), 2);
        const std::string first = pdf_read_back::PageText(path, 1);
        const std::string second = pdf_read_back::PageText(path, 2);
        EXPECT_NE(first.find("UNIT-TYPE"), std::string::npos);
        EXPECT_NE(first.find("Company"), std::string::npos);
        EXPECT_EQ(second.find("UNIT-TYPE"), std::string::npos);  // the header is on page 1 only
        for (const std::string* page : {&first, &second})
            EXPECT_NE(page->find("Default"), std::string::npos);  // the heading row on every page
        // The rows in order, P1 first; the rows that leave page 1 open page 2.
        std::size_t at = 0;
        int page = 1;
        for (int i = 1; i <= 100; ++i) {
            // The trailing space stops "P1" from matching inside "P10" to "P19" or "P100".
            const std::string name = "P" + std::to_string(i) + " ";
            const std::string& text = page == 1 ? first : second;
            // The search resumes just after the previous match, so a row printed out of order is
            // not found and the case fails.
            std::size_t found = text.find(name, at);
            // The first row missing from page 1 must be firstPageRows + 1; on A4, row 64 is
            // missing and i - 1 = 63. The search then restarts at the top of page 2.
            if (found == std::string::npos && page == 1) {
                EXPECT_EQ(i - 1, c.firstPageRows);
                page = 2;
                at = 0;
                found = second.find(name);
            }
            ASSERT_NE(found, std::string::npos) << name;
            at = found + name.size();
        }
        EXPECT_TRUE(pdf_read_back::PageHasInk(path, 1));
        EXPECT_TRUE(pdf_read_back::PageHasInk(path, 2));
    }
}

// On paper, read back by the words' boxes of the printed PDF: a name wider than its column ends
// before the default's column, and each value before the next column, so no text stands over
// another's.
TEST_F(ParameterPrintingTest, PrintedTextsStayInsideTheirColumns) {
    // Only the program's start-up is needed, because the table is printed straight to a QtPrinter
    // and not through the windows.
    Start();
    printout_test::Source source;
    printout_test::Parameter motor;
    motor.menu = "1.01";
    motor.name = "Motor rated current";
    motor.unit = "A";
    motor.byDefault = "2,5";
    motor.sets = {"2,5", "2,6", "2,7", "2,8"};
    source.Add(motor);
    printout_test::Parameter modules;
    modules.menu = "2.01";
    modules.name = "Number of power modules";
    modules.unit = "";
    modules.byDefault = "10";
    modules.sets = {"10", "10", "10", "10"};
    source.Add(modules);
    // The third row fills every value column with a text much wider than the column, so every
    // column's cut is exercised.
    printout_test::Parameter wide;
    wide.menu = "3.01";
    wide.name = "Name";
    wide.unit = "Unit";
    wide.byDefault = "DefaultDefaultDefaultDefault";
    wide.sets.fill("12345678901234567890123456789");
    source.Add(wide);
    pultrix::ParameterPrintout printout;
    printout.headings = {"Menu", "Name", "Unit", "Default", "A", "B", "C", "D"};

    const std::string path = Path("columns.pdf");
    rt::PrintSetup setup{"PDF", path};
    setup.paperSize = "A4";
    qtp::QtPrinter printer(setup);
    pultrix::PrintParameterTable(printer, source.table, source.descriptions, printout);

    const std::vector<pdf_read_back::Word> words = pdf_read_back::PageWords(path, 1);
    const auto find = [&](const std::string& text) {
        const auto at = std::find_if(words.begin(), words.end(),
                                     [&](const auto& word) { return word.text == text; });
        if (at == words.end())
            throw std::runtime_error("no word " + text);
        return *at;
    };
    // The columns begin 50 layout units right of their rules; a value column is 1200 units.
    const double unit = (find("B").xMin - find("A").xMin) / 1200;
    std::vector<double> rules;
    // upper_bound needs the rules sorted left to right, so this order must be the printed column
    // order, with Unit after D. The Menu column has no rule, so a word left of Name's rule is
    // bounded by rules[0].
    for (const char* heading : {"Name", "Default", "A", "B", "C", "D", "Unit"})
        rules.push_back(find(heading).xMin - 50 * unit);
    // Each word lies inside one column: it begins right of a rule and ends before the next.
    for (const char* first : {"1.01", "2.01", "3.01"}) {
        SCOPED_TRACE(first);
        // A word belongs to a row's line when its top is within one point of the top of the row's
        // menu number.
        const double y = find(first).yMin;
        int onLine = 0;
        for (const pdf_read_back::Word& word : words) {
            if (std::abs(word.yMin - y) > 1)
                continue;
            ++onLine;
            // The nearest rule right of a word's start must not be crossed by the word's end. A
            // word starting past the last rule has no bound and is only counted.
            const auto next = std::upper_bound(rules.begin(), rules.end(), word.xMin);
            if (next != rules.end()) {
                EXPECT_LE(word.xMax, *next) << word.text;
            }
        }
        // At least four words must be found on each line, so a line matched by the y test alone
        // cannot pass empty.
        EXPECT_GE(onLine, 4);
    }
    // What stands in the columns: the name cut at the default's rule, the default whole.
    const double y = find("2.01").yMin;
    std::string name;
    for (const pdf_read_back::Word& word : words)
        if (std::abs(word.yMin - y) <= 1 && word.xMin > rules[0] && word.xMin < rules[1])
            name += (name.empty() ? "" : " ") + word.text;
    EXPECT_EQ(name.rfind("Number of power", 0), 0u) << name;
    EXPECT_EQ(name.find("modules"), std::string::npos) << name;
    // The first "10" read back must begin right of the Default rule, so the default is not pushed
    // into the name's column.
    EXPECT_GT(find("10").xMin, rules[1]);
}

}  // namespace
