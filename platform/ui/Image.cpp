/*
 * Keeps an image control's bitmap and gives out a canvas that draws on it in place. Each drawing
 * call copies the canvas's pen, brush and font to a QtCanvas on the bitmap, draws, then reports a
 * picture change. Between BeginBatch and EndBatch the report is held back until the end.
 */
#include "platform/ui/Image.h"

#include "platform/gfx/QtCanvas.h"

namespace ui {

// Paints on the picture and tells the image after every call, so the widget repaints.
class TImage::NotifyingCanvas : public gfx::TCanvas {
  public:
    // target_ is built once on the image's picture_ member, so it keeps drawing on that member
    // after SetPicture moves a new bitmap into it.
    explicit NotifyingCanvas(TImage& image) : image_(image), target_(image.picture_) {}

    void Rectangle(int left, int top, int right, int bottom) override {
        Sync().Rectangle(left, top, right, bottom);
        Done();
    }
    void FillRect(const gfx::TRect& r) override {
        Sync().FillRect(r);
        Done();
    }
    void Ellipse(int left, int top, int right, int bottom) override {
        Sync().Ellipse(left, top, right, bottom);
        Done();
    }
    void TextOut(int x, int y, const std::string& text) override {
        Sync().TextOut(x, y, text);
        Done();
    }
    // Measuring syncs the font but reports no change, since nothing is drawn.
    int TextWidth(const std::string& text) override { return Sync().TextWidth(text); }
    int TextHeight(const std::string& text) override { return Sync().TextHeight(text); }
    void SetPixel(int x, int y, TColor color) override {
        Sync().SetPixel(x, y, color);
        Done();
    }
    void Draw(int x, int y, const gfx::Bitmap& bitmap) override {
        Sync().Draw(x, y, bitmap);
        Done();
    }
    void StretchDraw(const gfx::TRect& target, const gfx::Bitmap& bitmap) override {
        Sync().StretchDraw(target, bitmap);
        Done();
    }

    // The image is told once, at the end of a batch.
    void BeginBatch() override {
        Sync().BeginBatch();
        batch_ = true;
    }
    // batch_ is a flag, not a count: the first EndBatch ends batching. It is cleared before Done,
    // so Done sends the one report.
    void EndBatch() override {
        target_.EndBatch();
        batch_ = false;
        Done();
    }

  protected:
    // MoveTo and LineTo together send one report.
    void Line(gfx::TPoint from, gfx::TPoint to) override {
        Sync().MoveTo(from.X, from.Y);
        Sync().LineTo(to.X, to.Y);
        Done();
    }

  private:
    // Runs before every call, so pen, brush or font changes made between calls take effect.
    gfx::QtCanvas& Sync() {
        target_.Pen = Pen;
        target_.Brush = Brush;
        target_.Font = Font;
        return target_;
    }
    void Done() {
        if (!batch_)
            image_.PictureChanged();
    }

    TImage& image_;
    gfx::QtCanvas target_;
    bool batch_ = false;
};

TImage::TImage(TControl* parent, std::string name) : TControl(parent, std::move(name)) {}

TImage::~TImage() = default;

void TImage::SetPicture(gfx::Bitmap picture) {
    // The canvas paints on the bitmap in place; it stays valid, as the object is the same.
    picture_ = std::move(picture);
    PictureChanged();
}

void TImage::ClearPicture() {
    SetPicture(gfx::Bitmap());
}

// An empty picture is sized only when the control has a positive size, so a zero-size control
// returns a canvas on an empty bitmap. The canvas is made once, on first use.
gfx::TCanvas& TImage::Canvas() {
    if (picture_.Empty() && Width() > 0 && Height() > 0)
        picture_.SetSize(Width(), Height());
    if (!canvas_)
        canvas_ = std::make_unique<NotifyingCanvas>(*this);
    return *canvas_;
}

void TImage::SetStretch(bool on) {
    Assign(stretch_, on, Change::Picture);
}

void TImage::SetCenter(bool on) {
    Assign(center_, on, Change::Picture);
}

// The base handling runs first; OnClick follows only for the left button.
void TImage::UserMouseDown(TMouseButton button, int x, int y) {
    TControl::UserMouseDown(button, x, y);
    if (button == TMouseButton::Left && OnClick)
        RunGuarded(OnClick);
}

}  // namespace ui
