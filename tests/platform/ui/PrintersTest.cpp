/*
 * Checks how a printer is opened through a scripted user interaction and a replaceable opener
 * function. ChoosePrinter shows the print dialog and opens the chosen setup, telling the user by
 * message box when no opener is set. OpenPrinter first opens the kept setup, shows the dialog only
 * when that printer has no destination, and stores the chosen setup back. The fixture installs the
 * script for each test and clears both hooks afterwards, so no test sees another's.
 */
#include "platform/ui/Printers.h"

#include <gtest/gtest.h>

#include "platform/gfx/RecordingPrinter.h"
#include "platform/runtime/ScriptedInteraction.h"

namespace {

using Kind = rt::ShownInteraction::Kind;

class PrintersTest : public ::testing::Test {
  protected:
    void SetUp() override { rt::SetUserInteraction(&script); }
    void TearDown() override {
        ui::SetPrinterOpener(nullptr);
        rt::SetUserInteraction(nullptr);
    }
    rt::ScriptedInteraction script;
};

TEST_F(PrintersTest, CancelledDialogOpensNoPrinter) {
    bool opened = false;
    ui::SetPrinterOpener([&](const rt::PrintSetup&) {
        opened = true;
        return std::make_unique<gfx::RecordingPrinter>(100, 100);
    });
    // An empty answer cancels the dialog, so the opener is never called.
    script.AnswerPrintDialog(std::nullopt);
    EXPECT_EQ(ui::ChoosePrinter(), nullptr);
    EXPECT_FALSE(opened);
    ASSERT_EQ(script.Shown().size(), 1u);
}

TEST_F(PrintersTest, TheChosenSetupOpensThePrinterOrTheUserIsTold) {
    script.AnswerPrintDialog(rt::PrintSetup{"PDF", "/tmp/a.pdf", 1, false, "Letter"});
    EXPECT_EQ(ui::ChoosePrinter(), nullptr);  // nothing installed
    ASSERT_EQ(script.Shown().size(), 2u);
    EXPECT_EQ(script.Shown()[1].kind, Kind::MessageBox);
    EXPECT_EQ(script.Shown()[1].text, "No printer is installed.");

    rt::PrintSetup seen;
    ui::SetPrinterOpener([&](const rt::PrintSetup& setup) {
        seen = setup;
        return std::make_unique<gfx::RecordingPrinter>(100, 100);
    });
    script.AnswerPrintDialog(rt::PrintSetup{"PDF", "/tmp/a.pdf", 1, false, "Letter"});
    EXPECT_NE(ui::ChoosePrinter(), nullptr);
    EXPECT_EQ(seen.outputFile, "/tmp/a.pdf");
    EXPECT_EQ(seen.paperSize, "Letter");
}

// A printer that can print only where a setup names a file.
class FileOnlyPrinter : public gfx::RecordingPrinter {
  public:
    // HasDestination reports only the flag given here, so the opener decides per setup whether the
    // printer can print.
    explicit FileOnlyPrinter(bool hasFile) : RecordingPrinter(100, 100), hasFile_(hasFile) {}
    bool HasDestination() const override { return hasFile_; }

  private:
    bool hasFile_;
};

TEST_F(PrintersTest, APrinterThatCannotPrintIsChosenInThePrintDialog) {
    std::vector<std::string> opened;
    ui::SetPrinterOpener([&](const rt::PrintSetup& setup) {
        opened.push_back(setup.outputFile);
        return std::make_unique<FileOnlyPrinter>(!setup.outputFile.empty());
    });
    rt::PrintSetup kept;
    kept.landscape = true;
    script.AnswerPrintDialog(std::nullopt);
    EXPECT_EQ(ui::OpenPrinter(kept), nullptr);  // cancelled: nothing printed, nothing kept
    EXPECT_TRUE(kept.outputFile.empty());

    script.AnswerPrintDialog(rt::PrintSetup{"PDF", "/tmp/a.pdf", 1, true, "A4"});
    const auto printer = ui::OpenPrinter(kept);
    ASSERT_NE(printer, nullptr);
    EXPECT_TRUE(printer->HasDestination());
    EXPECT_EQ(kept.outputFile, "/tmp/a.pdf");  // the choice is kept for the next print
    // In the first call the kept setup has no file, so its printer cannot print and the cancelled
    // dialog follows. The second call opens the same empty setup, then the dialog's choice, hence
    // three openings and two dialogs.
    EXPECT_EQ(opened, (std::vector<std::string>{"", "", "/tmp/a.pdf"}));
    ASSERT_EQ(script.Shown().size(), 2u);
    EXPECT_EQ(script.Shown()[1].kind, Kind::PrintDialog);

    // A printer that can print opens without a dialog.
    EXPECT_NE(ui::OpenPrinter(kept), nullptr);
    EXPECT_EQ(script.Shown().size(), 2u);
}

}  // namespace
