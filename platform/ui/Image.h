#pragma once
// The image control with its persistent picture: what is drawn on its canvas stays in the
// bitmap and is shown again whenever the control is painted.

#include <memory>
#include <string>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Control.h"

namespace ui {

class TImage : public TControl {
  public:
    TImage(TControl* parent, std::string name);
    ~TImage() override;

    const gfx::Bitmap& Picture() const { return picture_; }
    // Replaces the picture (for example with a decoded JPEG).
    void SetPicture(gfx::Bitmap picture);
    // Empties the picture.
    void ClearPicture();

    // The canvas of the picture. An empty picture first becomes a white bitmap of the
    // control's size, as the old control made one. Pen, brush and font persist.
    gfx::TCanvas& Canvas();

    // Draw the picture scaled to the control, or centred at its own size.
    bool Stretch() const { return stretch_; }
    void SetStretch(bool on);
    bool Center() const { return center_; }
    void SetCenter(bool on);

    std::function<void()> OnClick;
    void UserMouseDown(TMouseButton button, int x, int y) override;

  private:
    class NotifyingCanvas;
    void PictureChanged() { Notify(Change::Picture); }

    gfx::Bitmap picture_;
    std::unique_ptr<NotifyingCanvas> canvas_;
    bool stretch_ = false;
    bool center_ = false;
};

}  // namespace ui
