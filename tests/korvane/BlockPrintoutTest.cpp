// The command editor's printout on the recording printer: numbered lines with the command word in
// bold, comment lines in normal weight, a wrapped line continued without a number, the header and
// the footer, and pages that always advance.
#include <memory>

#include "KorvaneFixture.h"
#include "korvane/drive/TSprache.h"
#include "korvane/windows/TBlockPrintout.h"
#include "platform/gfx/RecordingPrinter.h"
#include "platform/ui/Form.h"

namespace {

using gfx::DrawCall;
using gfx::RecordingCanvas;

class BlockPrintoutTest : public KorvaneTest {
  protected:
    void SetUp() override {
        KorvaneTest::SetUp();
        UseLanguage(ShippedLanguage("englisch.lng"));
        language = std::make_unique<korvane::TSprache>(nullptr, loop, services, Settings());
    }
    // Prints `text` on pages 600 pixels wide with room for `lines` lines.
    gfx::RecordingPrinter Print(const std::string& text, int lines) {
        editor.SetText(text);
        gfx::RecordingPrinter printer(600, lines * RecordingCanvas::kLineHeight);
        korvane::TBlockPrintout printout("Command block 5", editor, *language);
        printout.Now = [] {
            std::tm time{};
            time.tm_mday = 3;
            time.tm_mon = 1;
            time.tm_year = 126;
            time.tm_hour = 9;
            time.tm_min = 5;
            return time;
        };
        printout.Print(printer);
        return printer;
    }
    static std::vector<DrawCall> TextsAt(const gfx::RecordingCanvas& page, int y) {
        std::vector<DrawCall> texts;
        for (const DrawCall& call : page.Calls())
            if (call.Op == "TextOut" && call.Args.at(1) == y)
                texts.push_back(call);
        return texts;
    }

    std::unique_ptr<korvane::TSprache> language;
    ui::TForm form{"Form"};
    ui::TRichEdit editor{&form, "Editor"};
};

TEST_F(BlockPrintoutTest, LinesAreNumberedWithTheCommandWordInBold) {
    const std::string longLine = "B" + std::string(99, '1');
    const auto printer = Print(";note\r\nX1\r\nA(1,2) ; go\r\n" + longLine, 14);
    ASSERT_EQ(printer.PageCount(), 1);
    const auto& page = printer.Page(0);
    const int h = RecordingCanvas::kLineHeight;

    const auto header = TextsAt(page, 0);
    ASSERT_EQ(header.size(), 3u);
    EXPECT_EQ(header[0].Text, "Command block 5");
    EXPECT_EQ(header[1].Text, "03.02.2026 09:05");
    EXPECT_EQ(header[2].Text, "Page 1");
    EXPECT_EQ(header[2].Args[0], 600 - 6 * 6 - 1);
    for (const DrawCall& call : header)
        EXPECT_TRUE(call.Font.Bold());

    const struct {
        int line;
        std::vector<std::string> texts;  // number, then the parts of the line
        std::vector<int> xs;
        std::vector<bool> bold;
    } rows[] = {
        {2, {"0", ";note"}, {60, 90}, {false, false}},
        {3, {"1", "X1"}, {60, 90}, {false, true}},
        {4, {"2", "A(1,2)", " ; go"}, {60, 90, 126}, {false, true, false}},
        {5, {"3", longLine.substr(0, 85)}, {60, 90}, {false, true}},
        {6, {longLine.substr(85)}, {90}, {false}},  // the rest: no number, no new line index
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        const auto texts = TextsAt(page, row.line * h);
        ASSERT_EQ(texts.size(), row.texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].Text, row.texts[i]);
            EXPECT_EQ(texts[i].Args[0], row.xs[i]);
            EXPECT_EQ(texts[i].Font.Bold(), row.bold[i]);
            EXPECT_EQ(texts[i].Font.Name, "Courier New");
        }
    }
    const auto footer = TextsAt(page, 12 * h);
    ASSERT_EQ(footer.size(), 1u);
    EXPECT_TRUE(footer[0].Font.Bold());
}

TEST_F(BlockPrintoutTest, PagesKeepTheirFootFreeAndAlwaysAdvance) {
    // 14 lines: body lines 2 to 9, eight editor lines per page.
    std::string text;
    for (int i = 0; i < 10; ++i)
        text += "X" + std::to_string(i) + "\r\n";
    auto printer = Print(text, 14);
    ASSERT_EQ(printer.PageCount(), 2);
    EXPECT_TRUE(TextsAt(printer.Page(0), 10 * RecordingCanvas::kLineHeight).empty());
    EXPECT_EQ(TextsAt(printer.Page(1), 0)[2].Text, "Page 2");
    EXPECT_EQ(TextsAt(printer.Page(1), 2 * RecordingCanvas::kLineHeight)[0].Text, "8");

    // A page too short for its foot still takes one line.
    printer = Print("X1\r\nX2\r\nX3", 3);
    EXPECT_EQ(printer.PageCount(), 3);
    EXPECT_EQ(printer.DocumentsEnded(), 1);

    // No text, no page.
    printer = Print("", 14);
    EXPECT_EQ(printer.PageCount(), 0);
    EXPECT_EQ(printer.DocumentsEnded(), 0);
}

}  // namespace
