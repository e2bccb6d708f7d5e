#pragma once
// The canvas that really paints, through QPainter: either on a Bitmap (the image control's
// persistent picture, PNG output) or on a painter that a widget or a printer page has opened.

#include <QImage>
#include <QPainter>
#include <memory>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/QtFont.h"

namespace gfx {

class QtCanvas : public TCanvas {
  public:
    // Paints on `bitmap`, which must outlive the canvas and keep its size while it is used.
    explicit QtCanvas(Bitmap& bitmap);
    // Paints with a painter that is open for the canvas's whole life, on a device of `fontDpi`
    // dots per inch (a printer's resolution keeps fonts at their point size).
    explicit QtCanvas(QPainter& painter, int fontDpi = kScreenDpi);
    ~QtCanvas() override;

    void Rectangle(int left, int top, int right, int bottom) override;
    void FillRect(const TRect& r) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void TextOut(int x, int y, const std::string& text) override;
    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;
    void SetPixel(int x, int y, TColor color) override;
    void Draw(int x, int y, const Bitmap& bitmap) override;
    void StretchDraw(const TRect& target, const Bitmap& bitmap) override;
    // On a bitmap: one painter stays open from BeginBatch to EndBatch.
    void BeginBatch() override;
    void EndBatch() override;

  protected:
    void Line(TPoint from, TPoint to) override;

  private:
    // Opens a painter for one drawing call, set up with the current pen and brush.
    class Session;
    struct Batch;
    void Apply(QPainter& painter) const;
    void ApplyPen(QPainter& painter) const;
    void ApplyBrush(QPainter& painter) const;
    // Sets on the batch's painter the pen and brush it does not hold yet.
    void ApplyToBatch();

    Bitmap* bitmap_ = nullptr;
    QPainter* painter_ = nullptr;
    int fontDpi_ = kScreenDpi;
    std::unique_ptr<Batch> batch_;
};

// A QImage that shares the bitmap's pixels (valid while the bitmap keeps its size).
QImage ImageOf(const Bitmap& bitmap);
// A copy of an image as a bitmap.
Bitmap BitmapOf(const QImage& image);

}  // namespace gfx
