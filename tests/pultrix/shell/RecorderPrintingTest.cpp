// The oscilloscope window's two "Print..." buttons: what the curve and the value printouts gather
// from the program's windows and tables.

#include "ShellFixture.h"
#include "platform/gfx/RecordingPrinter.h"
#include "platform/ui/Printers.h"

namespace {

using Kind = rt::ShownInteraction::Kind;

class RecorderPrintingTest : public shelltest::ShellFixture {
  protected:
    // Clears the opener, whose lambda captures this fixture's jobs list, so no later test can
    // reach a destroyed fixture through it.
    void TearDown() override {
        ui::SetPrinterOpener(nullptr);
        ShellFixture::TearDown();
    }

    // A recording printer of an A4 page at 600 dots per inch that keeps the texts of each page
    // when the print job is over.
    struct KeptPrinter : gfx::RecordingPrinter {
        // jobs refers to the fixture's list and must outlive every printer made from it.
        explicit KeptPrinter(std::vector<std::vector<std::string>>& jobs)
            : RecordingPrinter(4961, 7016), jobs(jobs) {}
        // A job is recorded only when the printer is destroyed. Its TextOut texts are gathered
        // page by page, each page followed by a "--page--" marker, and appended as one entry.
        ~KeptPrinter() override {
            std::vector<std::string> texts;
            for (int page = 0; page < PageCount(); ++page) {
                for (const gfx::DrawCall& call : Page(page).Calls())
                    if (call.Op == "TextOut")
                        texts.push_back(call.Text);
                texts.push_back("--page--");
            }
            jobs.push_back(texts);
        }
        std::vector<std::vector<std::string>>& jobs;
    };

    void RecordPrintJobs() {
        // The print setup is ignored. Each print job gets a fresh printer that feeds the same
        // list.
        ui::SetPrinterOpener([this](const rt::PrintSetup&) -> std::unique_ptr<gfx::TPrinter> {
            return std::make_unique<KeptPrinter>(jobs);
        });
    }

    static bool Has(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    // Grows the table only when needed: writing row 2 into a 2-row table sets 3 rows. It then
    // writes just the given cells.
    static void Channel(pultrix::RecordValueTable& table, int row,
                        std::vector<std::pair<int, std::string>> cells) {
        if (table.RowCount() <= row)
            table.SetRowCount(row + 1);
        for (auto& [column, text] : cells)
            table.SetCell(column, row, text);
    }

    // Unit 1 gets two channels, Speed with Draw "ON" and Current with no Draw cell. It also gets
    // file path, date and type texts, and the first PEBB module gets 16 rows with row 3 set to "7"
    // "V" and three row captions.
    void FillWindow(pultrix::PultrixProgram& p) {
        using namespace pultrix;
        RecordValueTable& unit1 = p.Records.Values(1);
        Channel(unit1, 1,
                {{kRecDescription, "Speed"},
                 {kRecValue, "50,0"},
                 {kRecUnit, "Hz"},
                 {kRecColor, "255"},
                 {kRecDigital, "N"},
                 {kRecTrip, "N"},
                 {kRecMin, "0"},
                 {kRecMax, "100"},
                 {kRecDraw, "ON"}});
        Channel(unit1, 2,
                {{kRecDescription, "Current"},
                 {kRecValue, "12,5"},
                 {kRecUnit, "A"},
                 {kRecColor, "65280"},
                 {kRecDigital, "N"},
                 {kRecTrip, "N"},
                 {kRecMin, "0"},
                 {kRecMax, "400"}});
        p.FormOsc.Info.path = "/data/run1.rec";
        p.FormOsc.Info.date = "01.12.2026";
        p.FormOsc.Info.deviceNames[0] = "QTR";
        p.FormOsc.Info.types[0] = "QTR-0022";
        PebbModule& module = p.Records.pebb.modules[0];
        module.typeText = "M1";
        module.rows.SetRowCount(16);
        module.rows.SetCell(kRecValue, 3, "7");
        module.rows.SetCell(kRecUnit, 3, "V");
        p.Records.pebb.rowCaptions = {"Row1", "Row2", "Row3"};
    }

    std::vector<std::vector<std::string>> jobs;
};

TEST_F(RecorderPrintingTest, PrintValueButtonPrintsUnitOnesValuesAndTheModules) {
    auto& p = Start();
    FillWindow(p);
    RecordPrintJobs();
    dialogs.AnswerPrintDialog(rt::PrintSetup{"PDF", "/tmp/x.pdf"});
    p.FormOsc.BTPrintValue.Click();
    ASSERT_EQ(jobs.size(), 1u);
    // The value printout is expected to join value and unit ("50,0 Hz"), list the first module as
    // "PEBB 1" and print the captions.
    for (const char* text : {"/data/run1.rec", "01.12.2026", "QTR-0022", "Speed", "50,0 Hz",
                             "Current", "12,5 A", "PEBB 1", "M1", "7 V", "Row3"})
        EXPECT_TRUE(Has(jobs[0], text)) << text;

    // Cancelling opens no printer, so the job count stays at one.
    dialogs.AnswerPrintDialog(std::nullopt);  // cancelled: nothing printed
    p.FormOsc.BTPrintValue.Click();
    EXPECT_EQ(jobs.size(), 1u);
}

TEST_F(RecorderPrintingTest, PrintButtonPrintsScalesAndLegendAndReportsSettingsLeftOut) {
    auto& p = Start();
    FillWindow(p);
    RecordPrintJobs();
    dialogs.AnswerPrintDialog(rt::PrintSetup{"PDF", "/tmp/x.pdf"});
    p.FormOsc.BTPrint.Click();
    ASSERT_EQ(jobs.size(), 1u);
    // The curve printout is expected to show each channel's Max as a scale ("100,00", "400,00")
    // and a legend entry per channel. It does not show the current value.
    for (const char* text : {"/data/run1.rec", "1: QTR-0022", "100,00", "Hz", "1: Speed", "400,00",
                             "1: Current", "--page--"})
        EXPECT_TRUE(Has(jobs[0], text)) << text;
    EXPECT_FALSE(Has(jobs[0], "50,0 Hz"));

    // "4,5x" is not a number, so Current's row is expected to drop out of the legend, with a
    // message saying so.
    p.Records.Values(1).SetCell(pultrix::kRecMax, 2, "4,5x");
    // Counts the interactions already shown, so the check below sees only those the second print
    // adds.
    const std::size_t before = dialogs.Shown().size();
    dialogs.AnswerPrintDialog(rt::PrintSetup{"PDF", "/tmp/x.pdf"});
    p.FormOsc.BTPrint.Click();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_TRUE(Has(jobs[1], "1: Speed"));
    EXPECT_FALSE(Has(jobs[1], "1: Current"));
    const auto shown = dialogs.Shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_GT(shown.size(), before);
    EXPECT_EQ(shown.back().kind, Kind::MessageBox);
    EXPECT_NE(shown.back().text.find("not numbers"), std::string::npos);
}

}  // namespace
