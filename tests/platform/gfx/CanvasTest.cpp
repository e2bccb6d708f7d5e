#include <gtest/gtest.h>

#include <QGuiApplication>
#include <stdexcept>

#include "platform/gfx/QtCanvas.h"
#include "platform/gfx/RecordingCanvas.h"

namespace {

// Text needs Qt's GUI application; it is made once, when the first text test starts.
void NeedGuiApplication() {
    static int argc = 1;
    static char name[] = "gfx_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app =
        QGuiApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
}

TEST(Color, RedLivesInTheLowByte) {
    EXPECT_EQ(gfx::clRed, 0x0000ffu);
    EXPECT_EQ(gfx::clBlue, 0xff0000u);
    EXPECT_EQ(gfx::RedOf(gfx::Rgb(1, 2, 3)), 1u);
    EXPECT_EQ(gfx::BlueOf(gfx::Rgb(1, 2, 3)), 3u);
    EXPECT_EQ(gfx::RgbOf(gfx::clWindow), gfx::clWhite);
    gfx::Bitmap b(2, 1);
    b.SetPixel(0, 0, gfx::clRed);
    EXPECT_EQ(b.Data()[0], 0xffff0000u);  // RGB32 pixel: red in the third byte
    EXPECT_EQ(b.Pixel(0, 0), gfx::clRed);
    EXPECT_EQ(b.Pixel(5, 5), gfx::clBlack);  // outside reads black, writes nothing
    b.SetPixel(-1, 0, gfx::clRed);
}

TEST(QtCanvasWithoutGui, TextGivesAClearErrorInsteadOfAnAbort) {
    if (QGuiApplication::instance())
        GTEST_SKIP() << "the GUI application already exists";
    gfx::Bitmap b(4, 4);
    gfx::QtCanvas canvas(b);
    EXPECT_THROW(canvas.TextOut(0, 0, "x"), std::logic_error);
}

class QtCanvasTest : public ::testing::Test {
  protected:
    gfx::Bitmap bitmap{40, 40, gfx::clWhite};
    gfx::QtCanvas canvas{bitmap};
};

TEST_F(QtCanvasTest, LinesExcludeTheirEndPoint) {
    struct Case {
        int x0, y0, x1, y1;
        int lastX, lastY;  // the last pixel drawn
    };
    for (const Case& c : {Case{0, 0, 10, 0, 9, 0}, Case{5, 30, 5, 20, 5, 21},
                          Case{0, 0, 10, 10, 9, 9}, Case{30, 5, 20, 5, 21, 5}}) {
        bitmap = gfx::Bitmap(40, 40, gfx::clWhite);
        canvas.Pen.Color = gfx::clRed;
        canvas.MoveTo(c.x0, c.y0);
        canvas.LineTo(c.x1, c.y1);
        EXPECT_EQ(bitmap.Pixel(c.x0, c.y0), gfx::clRed) << c.x1 << "," << c.y1;
        EXPECT_EQ(bitmap.Pixel(c.lastX, c.lastY), gfx::clRed) << c.x1 << "," << c.y1;
        EXPECT_EQ(bitmap.Pixel(c.x1, c.y1), gfx::clWhite) << c.x1 << "," << c.y1;
        EXPECT_EQ(canvas.PenPos(), (gfx::TPoint{c.x1, c.y1}));
    }
}

TEST_F(QtCanvasTest, RectanglesExcludeRightAndBottom) {
    canvas.Pen.Color = gfx::clBlue;
    canvas.Brush.Color = gfx::clYellow;
    canvas.Rectangle(2, 2, 10, 8);
    EXPECT_EQ(bitmap.Pixel(2, 2), gfx::clBlue);
    EXPECT_EQ(bitmap.Pixel(9, 7), gfx::clBlue);
    EXPECT_EQ(bitmap.Pixel(5, 5), gfx::clYellow);
    EXPECT_EQ(bitmap.Pixel(10, 5), gfx::clWhite);
    EXPECT_EQ(bitmap.Pixel(5, 8), gfx::clWhite);
    canvas.Brush.Color = gfx::clGreen;
    canvas.FillRect({20, 20, 25, 22});
    EXPECT_EQ(bitmap.Pixel(24, 21), gfx::clGreen);
    EXPECT_EQ(bitmap.Pixel(25, 21), gfx::clWhite);
    EXPECT_EQ(bitmap.Pixel(24, 22), gfx::clWhite);
}

TEST_F(QtCanvasTest, TextIsPlacedByItsTopLeftCorner) {
    NeedGuiApplication();
    canvas.Brush.Style = gfx::BrushStyle::Clear;
    canvas.Font.Color = gfx::clBlack;
    canvas.Font.Size = 10;
    canvas.TextOut(12, 15, "WWW");
    int minX = 99, minY = 99, count = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (bitmap.Pixel(x, y) != gfx::clWhite) {
                minX = std::min(minX, x);
                minY = std::min(minY, y);
                ++count;
            }
    EXPECT_GT(count, 10);
    EXPECT_GE(minX, 12);
    EXPECT_GE(minY, 15);
    EXPECT_LE(minX, 14);
    EXPECT_LE(minY, 15 + canvas.TextHeight("W") / 2);
    EXPECT_GT(canvas.TextWidth("WWW"), canvas.TextWidth("W"));
}

TEST_F(QtCanvasTest, TextWithASolidBrushFillsItsBackground) {
    NeedGuiApplication();
    canvas.Brush.Color = gfx::clAqua;
    canvas.TextOut(0, 0, "i");
    EXPECT_EQ(bitmap.Pixel(0, 0), gfx::clAqua);
}

// A clipped text keeps the longest beginning that ends at or left of the edge, whole characters
// only; the recording canvas's characters are 6 pixels wide.
TEST(CanvasClippedText, KeepsTheWholeCharactersLeftOfTheEdge) {
    struct Case {
        int right;
        const char* drawn;
    };
    for (const Case& c : {Case{40, "abcde"}, Case{28, "abc"}, Case{27, "ab"}, Case{16, "a"},
                          Case{15, ""}, Case{10, ""}, Case{-5, ""}}) {
        gfx::RecordingCanvas canvas;
        canvas.TextOutClipped(10, 3, "abcde", c.right);
        ASSERT_EQ(canvas.Calls().size(), 1u) << c.right;
        EXPECT_EQ(canvas.Calls()[0].Op, "TextOut");
        EXPECT_EQ(canvas.Calls()[0].Args, (std::vector<int>{10, 3}));
        EXPECT_EQ(canvas.Calls()[0].Text, c.drawn) << c.right;
    }
}

// On a real canvas no ink falls right of the edge, and the characters that fit are drawn.
TEST_F(QtCanvasTest, ClippedTextLeavesNoInkRightOfTheEdge) {
    NeedGuiApplication();
    canvas.Brush.Style = gfx::BrushStyle::Clear;
    canvas.Font.Size = 10;
    const int right = 25;
    canvas.TextOutClipped(2, 5, "HHHHHHHHHH", right);
    int maxX = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (bitmap.Pixel(x, y) != gfx::clWhite)
                maxX = std::max(maxX, x);
    EXPECT_LT(maxX, right);
    EXPECT_GE(maxX, right - canvas.TextWidth("H"));
}

// A run of calls painted with one painter gives the very pixels of the same calls one by one,
// text included, and the bitmap holds them once the batch ends.
TEST(QtCanvasBatch, PaintsTheSamePixelsAsSingleCalls) {
    NeedGuiApplication();
    const auto paint = [](gfx::TCanvas& canvas) {
        canvas.Brush.Color = gfx::clNavy;
        canvas.FillRect({0, 0, 60, 40});
        canvas.Pen.Width = 2;
        canvas.Pen.Color = gfx::clRed;
        canvas.MoveTo(0, 30);
        canvas.LineTo(50, 5);
        canvas.Pen.Width = 1;
        canvas.Pen.Color = gfx::clLime;
        canvas.MoveTo(10, 0);
        canvas.LineTo(10, 40);
        canvas.Font.Color = gfx::clYellow;
        canvas.TextOut(20, 20, "A1");
        canvas.SetPixel(59, 39, gfx::clWhite);
    };
    gfx::Bitmap single(60, 40), batched(60, 40);
    gfx::QtCanvas one(single), run(batched);
    paint(one);
    run.BeginBatch();
    paint(run);
    run.EndBatch();
    EXPECT_EQ(batched, single);
    EXPECT_EQ(batched.Pixel(10, 20), gfx::clLime);
}

// A batch keeps its painter's pen, brush and font from call to call: a call that sets them
// itself (text in the font colour, an outline without brush) must not leak into the next one.
TEST(QtCanvasBatch, CallsThatSetThePainterThemselvesLeaveTheNextCallItsOwnPenAndBrush) {
    NeedGuiApplication();
    const auto paint = [](gfx::TCanvas& canvas) {
        canvas.Brush.Color = gfx::clBlack;
        canvas.FillRect({0, 0, 80, 40});
        canvas.Pen.Color = gfx::clRed;
        canvas.Brush.Color = gfx::clBlue;
        canvas.Rectangle(0, 0, 20, 20);  // its outline is drawn without brush
        canvas.Ellipse(20, 0, 40, 20);   // filled with the same brush
        canvas.Font.Color = gfx::clYellow;
        canvas.TextOut(40, 0, "W");
        canvas.MoveTo(0, 30);  // the same pen as before the text
        canvas.LineTo(80, 30);
        canvas.Pen.Style = gfx::PenStyle::Clear;
        canvas.MoveTo(0, 32);
        canvas.LineTo(80, 32);
        canvas.Pen.Style = gfx::PenStyle::Solid;
        canvas.Pen.Width = 2;
        canvas.MoveTo(0, 35);
        canvas.LineTo(80, 35);
        canvas.Font.Size = 14;
        canvas.Brush.Style = gfx::BrushStyle::Clear;
        canvas.TextOut(55, 0, "W");
    };
    gfx::Bitmap single(80, 40), batched(80, 40);
    gfx::QtCanvas one(single), run(batched);
    paint(one);
    run.BeginBatch();
    paint(run);
    run.EndBatch();
    EXPECT_EQ(batched, single);
    EXPECT_EQ(batched.Pixel(30, 10), gfx::clBlue);
    EXPECT_EQ(batched.Pixel(40, 30), gfx::clRed);
    EXPECT_EQ(batched.Pixel(40, 32), gfx::clBlack);
    EXPECT_EQ(batched.Pixel(40, 35), gfx::clRed);
}

// A canvas on a bitmap fills wide lines along an axis as rectangles; a canvas on a painter
// strokes every line. Both must paint the same pixels, whatever the width, direction, length or
// reach beyond the picture.
TEST(QtCanvasOnBitmap, PaintsWideLinesAsAPainterStrokesThem) {
    NeedGuiApplication();
    struct Case {
        int width;
        gfx::PenStyle style;
        int x0, y0, x1, y1;
    };
    const Case cases[] = {
        {2, gfx::PenStyle::Solid, 5, 10, 6, 10},     // one pixel long: only the start point
        {2, gfx::PenStyle::Solid, 5, 10, 30, 10},    // left to right
        {2, gfx::PenStyle::Solid, 30, 10, 5, 10},    // right to left
        {2, gfx::PenStyle::Solid, 10, 3, 10, 35},    // down
        {2, gfx::PenStyle::Solid, 10, 35, 10, 3},    // up
        {4, gfx::PenStyle::Solid, 0, 0, 39, 0},      // along the top edge
        {4, gfx::PenStyle::Solid, 39, 39, 39, 1},    // along the right edge
        {6, gfx::PenStyle::Solid, -50, 20, 90, 20},  // beyond both ends
        {2, gfx::PenStyle::Solid, -1'000'000'000, 7, 1'000'000'000, 7},
        {2, gfx::PenStyle::Solid, 12, 1'000'000'000, 12, -1'000'000'000},
        {2, gfx::PenStyle::Solid, 20, 60, 30, 60},  // below the picture
        {2, gfx::PenStyle::Solid, 3, 5, 30, 20},    // slanted: stroked on both
        {3, gfx::PenStyle::Solid, 3, 15, 30, 15},   // odd width: stroked on both
        {4, gfx::PenStyle::Dash, 0, 25, 40, 25},    // dashed: stroked on both
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " from " << c.x0 << "," << c.y0
                                        << " to " << c.x1 << "," << c.y1);
        gfx::Bitmap onBitmap(40, 40, gfx::clBlack);
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        gfx::QtCanvas bitmapCanvas(onBitmap), painterCanvas(painter);
        for (gfx::TCanvas* canvas : {static_cast<gfx::TCanvas*>(&bitmapCanvas),
                                     static_cast<gfx::TCanvas*>(&painterCanvas)}) {
            canvas->Pen.Color = gfx::clRed;
            canvas->Pen.Width = c.width;
            canvas->Pen.Style = c.style;
            canvas->MoveTo(c.x0, c.y0);
            canvas->LineTo(c.x1, c.y1);
        }
        painter.end();
        EXPECT_EQ(onBitmap, gfx::BitmapOf(image));
    }
}

// The bitmap face has no cut below 8 points: smaller text comes out in the 8-point cut, while a
// scalable face shrinks.
TEST(QtCanvasText, SizesBelowTheSmallestCutOfTheBitmapFaceUseThatCut) {
    NeedGuiApplication();
    gfx::Bitmap picture(40, 20);
    gfx::QtCanvas canvas(picture);
    const auto height = [&](const std::string& face, int points) {
        canvas.Font.Name = face;
        canvas.Font.Size = points;
        return canvas.TextHeight("D3:H");
    };
    EXPECT_EQ(height("MS Sans Serif", 4), height("MS Sans Serif", 8));
    EXPECT_EQ(height("MS Sans Serif", 7), height("MS Sans Serif", 8));
    EXPECT_LT(height("MS Sans Serif", 8), height("MS Sans Serif", 10));
    EXPECT_LT(height("Courier New", 4), height("Courier New", 8));
}

TEST(QtCanvasOnEmptyBitmap, DrawsNothingAndDoesNotFail) {
    gfx::Bitmap empty;
    gfx::QtCanvas canvas(empty);
    canvas.Rectangle(0, 0, 5, 5);
    canvas.TextOut(0, 0, "x");
    EXPECT_TRUE(empty.Empty());
}

TEST(RecordingCanvas, KeepsEveryCallWithThePenBrushAndFontOfTheMoment) {
    gfx::RecordingCanvas canvas;
    canvas.Pen.Color = gfx::clRed;
    canvas.MoveTo(1, 2);
    canvas.LineTo(3, 4);
    canvas.LineTo(3, 4);  // zero length: nothing
    canvas.Brush.Color = gfx::clNavy;
    canvas.Rectangle(0, 0, 5, 6);
    canvas.Font.Name = "Courier New";
    canvas.TextOut(7, 8, "Hz");
    ASSERT_EQ(canvas.Calls().size(), 3u);
    EXPECT_EQ(canvas.Calls()[0].Op, "Line");
    EXPECT_EQ(canvas.Calls()[0].Args, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(canvas.Calls()[0].Pen.Color, gfx::clRed);
    EXPECT_EQ(canvas.Calls()[1].Brush.Color, gfx::clNavy);
    EXPECT_EQ(canvas.Calls()[2].Text, "Hz");
    EXPECT_EQ(canvas.Calls()[2].Font.Name, "Courier New");
    EXPECT_EQ(canvas.TextWidth("Hz"), 2 * gfx::RecordingCanvas::kCharWidth);
}

TEST(BitmapSize, KeepsThePixelsOfTheKeptAreaAndRefusesWildSizes) {
    gfx::Bitmap b(3, 3, gfx::clRed);
    b.SetSize(5, 2, gfx::clBlue);
    EXPECT_EQ(b.Pixel(2, 1), gfx::clRed);
    EXPECT_EQ(b.Pixel(4, 1), gfx::clBlue);
    EXPECT_THROW(b.SetSize(-1, 5), std::invalid_argument);
    EXPECT_THROW(b.SetSize(100000, 100000), std::invalid_argument);
    EXPECT_EQ(b.Width(), 5);
}

}  // namespace
