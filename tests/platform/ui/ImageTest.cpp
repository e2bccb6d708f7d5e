/*
 * Checks that drawing on an image's canvas writes into its Picture bitmap and reports each drawing
 * call to an observer as a Picture change. The bitmap takes its size from the control's bounds.
 */
#include "UiTestSupport.h"
#include "platform/ui/Image.h"

namespace {

using ImageTest = UiTest;

TEST_F(ImageTest, DrawingPersistsInThePictureAndNotifiesTheObserver) {
    // Counts only Picture changes. FillRect and LineTo give two, and MoveTo gives none.
    struct Counter : ui::ControlObserver {
        int pictures = 0;
        void ControlChanged(ui::TControl&, ui::Change c) override {
            if (c == ui::Change::Picture)
                ++pictures;
        }
        void ControlDestroyed(ui::TControl&) override {}
    } counter;
    ui::TImage image(&form, "Image1");
    image.SetBounds(0, 0, 40, 30);
    image.SetObserver(&counter);
    auto& canvas = image.Canvas();
    EXPECT_EQ(image.Picture().Width(), 40);
    canvas.Brush.Color = gfx::clRed;
    canvas.FillRect({0, 0, 10, 10});
    canvas.Pen.Color = gfx::clBlue;
    canvas.MoveTo(0, 20);
    canvas.LineTo(40, 20);
    EXPECT_EQ(image.Picture().Pixel(9, 9), gfx::clRed);
    // FillRect's right and bottom edges are exclusive, so 10,10 keeps the white background. The
    // line from x 0 to 40 reaches the last column, 39.
    EXPECT_EQ(image.Picture().Pixel(10, 10), gfx::clWhite);
    EXPECT_EQ(image.Picture().Pixel(39, 20), gfx::clBlue);
    EXPECT_EQ(counter.pictures, 2);
    // A new picture keeps the canvas working on it.
    image.SetPicture(gfx::Bitmap(5, 5, gfx::clBlack));
    canvas.SetPixel(1, 1, gfx::clLime);
    EXPECT_EQ(image.Picture().Pixel(1, 1), gfx::clLime);
    image.SetObserver(nullptr);
}

}  // namespace
