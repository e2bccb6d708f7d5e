/*
 * Checks RecordingPrinter's document cycle: BeginDoc starts page 1, NewPage moves on, and EndDoc
 * closes the document and sets PageNumber back to 0. Each page records its drawing calls, and the
 * canvas pen, font and pen position carry over a page break. Canvas, NewPage and EndDoc outside a
 * document, a second BeginDoc, or an orientation change while printing throw std::logic_error;
 * Abort ends the document without counting it as ended.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/gfx/RecordingPrinter.h"

namespace {

using gfx::RecordingPrinter;
using gfx::TPrinterOrientation;

TEST(Printer, PagesCarryTheCanvasStateAndLandscapeTurnsThePage) {
    RecordingPrinter printer(600, 800);
    EXPECT_EQ(printer.PageWidth(), 600);
    printer.SetOrientation(TPrinterOrientation::Landscape);
    // Landscape swaps the sides, so a 600 by 800 portrait page reads 800 wide and 600 high.
    EXPECT_EQ(printer.PageWidth(), 800);
    EXPECT_EQ(printer.PageHeight(), 600);

    printer.BeginDoc();
    EXPECT_EQ(printer.PageNumber(), 1);
    printer.Canvas().Pen.Width = 5;
    printer.Canvas().Font.Style = gfx::fsBold;
    // MoveTo records no call on page 1, which stays empty; the position 10,20, pen width 5 and
    // bold font survive NewPage, so the line on page 2 carries all three.
    printer.Canvas().MoveTo(10, 20);
    printer.NewPage();
    EXPECT_EQ(printer.PageNumber(), 2);
    printer.Canvas().LineTo(30, 20);
    printer.EndDoc();

    ASSERT_EQ(printer.PageCount(), 2);
    EXPECT_TRUE(printer.Page(0).Calls().empty());
    const gfx::DrawCall& line = printer.Page(1).Calls().at(0);
    EXPECT_EQ(line.Args, (std::vector<int>{10, 20, 30, 20}));
    EXPECT_EQ(line.Pen.Width, 5);
    EXPECT_EQ(line.Font.Style, gfx::fsBold);
    EXPECT_EQ(printer.DocumentsEnded(), 1);
    EXPECT_EQ(printer.PageNumber(), 0);
}

TEST(Printer, MisuseIsRefusedAndAbortEndsTheDocument) {
    RecordingPrinter printer(600, 800);
    EXPECT_THROW(printer.Canvas(), std::logic_error);
    EXPECT_THROW(printer.NewPage(), std::logic_error);
    EXPECT_THROW(printer.EndDoc(), std::logic_error);
    printer.BeginDoc();
    EXPECT_THROW(printer.BeginDoc(), std::logic_error);
    EXPECT_THROW(printer.SetOrientation(TPrinterOrientation::Landscape), std::logic_error);
    // While printing, setting the orientation it already has is accepted; only a change throws.
    printer.SetOrientation(TPrinterOrientation::Portrait);  // unchanged: allowed
    printer.Abort();
    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(printer.DocumentsAborted(), 1);
    EXPECT_EQ(printer.DocumentsEnded(), 0);
    // Once Abort has ended the document, the orientation can be changed again.
    printer.SetOrientation(TPrinterOrientation::Landscape);
    EXPECT_EQ(printer.Orientation(), TPrinterOrientation::Landscape);
}

}  // namespace
