#pragma once
// A canvas that draws nothing and keeps the list of drawing calls, for tests to assert on.
// Text measures are fixed: every character 6 pixels wide, every line 13 pixels high.

#include <string>
#include <vector>

#include "platform/gfx/Canvas.h"

namespace gfx {

struct DrawCall {
    std::string Op;         // "Line", "Rectangle", "FillRect", "TextOut", "Pixel", "Draw", ...
    std::vector<int> Args;  // coordinates in the order of the call
    std::string Text;       // TextOut only
    TPen Pen;
    TBrush Brush;
    TFont Font;
};

class RecordingCanvas : public TCanvas {
  public:
    static constexpr int kCharWidth = 6;
    static constexpr int kLineHeight = 13;

    const std::vector<DrawCall>& Calls() const { return calls_; }
    void Clear() { calls_.clear(); }

    void Rectangle(int left, int top, int right, int bottom) override;
    void FillRect(const TRect& r) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void TextOut(int x, int y, const std::string& text) override;
    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;
    void SetPixel(int x, int y, TColor color) override;
    void Draw(int x, int y, const Bitmap& bitmap) override;
    void StretchDraw(const TRect& target, const Bitmap& bitmap) override;

  protected:
    void Line(TPoint from, TPoint to) override;

  private:
    void Record(std::string op, std::vector<int> args, std::string text = {});
    std::vector<DrawCall> calls_;
};

}  // namespace gfx
