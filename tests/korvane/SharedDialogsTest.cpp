/*
 * Checks the line list's read cursor and the two shared dialogs, each built from the shipped
 * English language file. The progress dialog moves its text lines down and counts its calls on a
 * gauge. The block choice dialog offers blocks of the settings' command buffer by the flags it is
 * given, shows filter boxes, and fills the result with the chosen block, or with -1 on cancel or
 * when nothing can be offered. SixBlocks puts the buffer in a known state before each dialog test.
 */
#include "KorvaneFixture.h"
#include "korvane/core/TBlockAuswahl.h"
#include "korvane/core/TFortschrittDialog.h"
#include "korvane/drive/TArrayString.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"

namespace {

using korvane::TArrayString;
using korvane::TBlockAuswahl;
using korvane::TFortschrittDialog;

// The cursor starts at the end: Get(true) gives nothing until Rewind.
TEST(TArrayStringTest, CursorReadsInOrderOnlyAfterRewind) {
    TArrayString lines;
    EXPECT_TRUE(lines.IsEmpty());
    for (const char* line : {"P=1", "U1;comment", "=P"})
        EXPECT_TRUE(lines.Add(line));
    EXPECT_FALSE(lines.IsEmpty());
    EXPECT_EQ(lines.Get(true), std::nullopt);
    EXPECT_TRUE(lines.AtEnd());

    lines.Rewind();
    EXPECT_EQ(lines.Get(false), "P=1");  // without advance: the same line again
    std::vector<std::string> read;
    while (auto line = lines.Get(true))
        read.push_back(*line);
    EXPECT_EQ(read, (std::vector<std::string>{"P=1", "U1;comment", "=P"}));
    EXPECT_TRUE(lines.AtEnd());

    // Adding does not move the cursor: the new line is reached only after a rewind.
    lines.Add("abcdefg");  // adding does not move the cursor
    EXPECT_EQ(lines.Get(true), std::nullopt);
    lines.Rewind();
    // Skips the first three lines, so the next read is the added one.
    for (int i = 0; i < 3; ++i)
        lines.Get(true);
    char buffer[5];
    // With a buffer, Get still returns the whole line, but it copies only size minus one
    // characters and a NUL: 5 gives "abcd".
    EXPECT_EQ(lines.Get(true, buffer, sizeof buffer), "abcdefg");
    EXPECT_STREQ(buffer, "abcd");
}

class SharedDialogsTest : public KorvaneTest {
  protected:
    // The base fixture is set up first. The assertion stops the test if the language file gives no
    // library.
    void SetUp() override {
        KorvaneTest::SetUp();
        UseLanguage(ShippedLanguage("englisch.lng"));
        language = std::make_unique<korvane::TSprache>(nullptr, loop, services, Settings());
        ASSERT_NE(language->Library(), nullptr);
    }
    // Blocks 0 to 5 read from the drive: fills 10, 0, 0, 120, -1, 0 (129 in all) of 8192; block
    // 2 is open in an editor.
    void SixBlocks() {
        // Reset first, so nothing from earlier remains. The total is 10 + 0 + 0 + 120 - 1 + 0 =
        // 129. Block 4, with fill -1, is offered neither as filled nor as empty, and block 2 is
        // never offered.
        Settings().Buffer.Reset();
        Settings().Buffer.TakeFills({10, 0, 0, 120, -1, 0});
        Settings().Buffer.SetSize(6, 8192);
        Settings().Buffer.Select(2);
    }
    std::unique_ptr<korvane::TSprache> language;
};

// A numbered caption is looked up in the language. Each SetText pushes the lines down and advances
// the gauge to the number of calls minus one, modulo 100: five calls give 4.
TEST_F(SharedDialogsTest, ProgressLinesMoveDownAndTheGaugeCountsModulo100) {
    TFortschrittDialog progress(nullptr, korvane::kProgressDialog, *language);
    progress.Create();
    EXPECT_TRUE(progress.Visible());
    progress.SetCaption(13420);
    EXPECT_EQ(progress.Caption(), "Descriptions and configurations");
    for (int i = 1; i <= 5; ++i)
        progress.SetText("text " + std::to_string(i));
    // The fifth text on top; the first is gone after four moves, as the moving rule gives.
    EXPECT_EQ(progress.Line(0), "text 5");
    EXPECT_EQ(progress.Line(3), "text 2");
    EXPECT_EQ(progress.Gauge().Progress(), 4);

    // The top line keeps all 100 characters. Once it moves down it is cut to 79.
    progress.SetText(std::string(100, 'x'));
    EXPECT_EQ(progress.Line(0).size(), 100u);  // shown whole
    progress.SetText("next");
    EXPECT_EQ(progress.Line(1).size(), 79u);  // moved texts are cut

    // Brings the count to 100 calls, so the gauge reads 99 and the next call wraps it to 0.
    for (int i = progress.StepCount(); i < 100; ++i)
        progress.SetText("step");
    EXPECT_EQ(progress.Gauge().Progress(), 99);
    progress.SetText("step");
    EXPECT_EQ(progress.Gauge().Progress(), 0);  // the 101st call starts again
    progress.SetText("step");
    // A text caption clears the top line and keeps the gauge and the step count.
    progress.SetCaption("again");
    EXPECT_EQ(progress.Gauge().Progress(), 0);
    EXPECT_EQ(progress.Line(0), "");
    EXPECT_EQ(progress.StepCount(), 102);
}

// Command 1, posted before Execute, ends the dialog with IDOK on the first row. The check boxes
// follow the kind offered, and they are visible only with ShowFilter.
TEST_F(SharedDialogsTest, BlockChoiceOffersBlocksByFlagsAndFilters) {
    SixBlocks();
    struct Case {
        unsigned flags;
        std::vector<int> rows;
        bool emptyChecked, filledChecked, boxesVisible;
    } cases[] = {
        {TBlockAuswahl::OfferFilled, {0, 3}, false, true, false},
        {TBlockAuswahl::OfferEmpty, {1, 5}, true, false, false},
        {TBlockAuswahl::OfferEmpty | TBlockAuswahl::ShowFilter, {1, 5}, true, false, true},
        {TBlockAuswahl::OfferFilled | TBlockAuswahl::OfferEmpty, {0, 1, 3, 5}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // Starts at a value no row holds, so the result is seen to be written.
        int result = 77;
        TBlockAuswahl dialog(nullptr, *language, Settings(), c.flags, &result);
        // Execute blocks in its own loop. The posted call runs inside it, once the dialog is up.
        loop.Post([&] { dialog.Command(1); });
        EXPECT_EQ(dialog.Execute(), rt::IDOK);
        EXPECT_EQ(dialog.RowBlocks(), c.rows);
        EXPECT_EQ(result, c.rows.front());
        EXPECT_EQ(dialog.IsChecked(TBlockAuswahl::kEmptyOnly), c.emptyChecked);
        EXPECT_EQ(dialog.IsChecked(TBlockAuswahl::kFilledOnly), c.filledChecked);
        EXPECT_EQ(dialog.Item(TBlockAuswahl::kEmptyOnly)->Visible(), c.boxesVisible);
        EXPECT_EQ(dialog.ItemText(TBlockAuswahl::kBlockCountEdit), "6");
        EXPECT_EQ(dialog.ItemText(TBlockAuswahl::kTotalFillEdit), "129 / 8192");
        EXPECT_EQ(dialog.ItemAs<ui::TListBox>(TBlockAuswahl::kList)->TabStops(),
                  std::vector<int>{60});
    }
    // No case shows a message box.
    EXPECT_TRUE(services.MessageTexts().empty());
}

// Offers the empty blocks 1 and 5. Ticking the filled box widens the rows to 0, 1, 3 and 5, and
// block 5 stays selected as its row moves from 1 to 3.
TEST_F(SharedDialogsTest, BlockChoiceFilterRowsFillAndCancel) {
    SixBlocks();
    int result = 0;
    TBlockAuswahl dialog(nullptr, *language, Settings(),
                         TBlockAuswahl::OfferEmpty | TBlockAuswahl::ShowFilter, &result);
    loop.Post([&] {
        auto* list = dialog.ItemAs<ui::TListBox>(TBlockAuswahl::kList);
        list->UserSelect(1);  // block 5
        EXPECT_EQ(dialog.ItemText(TBlockAuswahl::kBlockFillEdit), "0 / 256");
        dialog.ItemAs<ui::TCheckBox>(TBlockAuswahl::kFilledOnly)->UserClick();
        EXPECT_EQ(dialog.RowBlocks(), (std::vector<int>{0, 1, 3, 5}));
        EXPECT_EQ(list->ItemIndex(), 3);  // block 5 kept its selection
        // The block and its fill are separated by a tab, set at the stop of 60 checked above.
        EXPECT_EQ(list->Item(0), "Block 0\t10 characters");
        list->UserSelect(2);
        EXPECT_EQ(dialog.ItemText(TBlockAuswahl::kBlockFillEdit), "120 / 256");
        // Button 2 cancels: Execute returns IDCANCEL and the result becomes -1.
        dialog.ItemAs<ui::TButton>(2)->UserClick();
    });
    EXPECT_EQ(dialog.Execute(), rt::IDCANCEL);
    EXPECT_EQ(result, -1);
}

// After Reset no block is filled. Execute then returns IDCANCEL without the dialog ever being
// shown, sets the result to -1 and shows information message 400.
TEST_F(SharedDialogsTest, NoFilledBlockShowsMessage400AndEndsWithoutTheList) {
    SixBlocks();
    Settings().Buffer.Reset();
    // 200 is above the limit, so the count is clamped to kMaxBlocks.
    Settings().Buffer.SetBlockCount(200);  // bounded to the arrays
    EXPECT_EQ(Settings().Buffer.BlockCount, korvane::kMaxBlocks);
    int result = 5;
    TBlockAuswahl dialog(nullptr, *language, Settings(), TBlockAuswahl::OfferFilled, &result);
    EXPECT_EQ(dialog.Execute(), rt::IDCANCEL);
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(dialog.Visible());
    const auto shown = services.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Information - message no. 400");
    EXPECT_EQ(shown[0].text, "There is no filled block.");
}

}  // namespace
