// Image: paints the model's picture, stretched, centred or at the top left.
#include <QPainter>
#include <QWidget>

#include "platform/gfx/QtCanvas.h"
#include "platform/qt/QtControlAdapter.h"
#include "platform/ui/Image.h"

namespace qtp {
namespace {

class ImageWidget : public QWidget {
  public:
    ImageWidget(ui::TImage& image, QWidget* parent) : QWidget(parent), image_(image) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        const gfx::Bitmap& picture = image_.Picture();
        if (picture.Empty())
            return;
        QPainter p(this);
        const QImage img = gfx::ImageOf(picture);
        if (image_.Stretch())
            p.drawImage(rect(), img);
        else if (image_.Center())
            p.drawImage((width() - img.width()) / 2, (height() - img.height()) / 2, img);
        else
            p.drawImage(0, 0, img);
    }

  private:
    ui::TImage& image_;
};

class ImageAdapter : public AdapterOf<ui::TImage, ImageWidget> {
    // The picture covers the control; nothing shows through.
    void Background(ui::TImage&, ImageWidget& widget) const override { widget.update(); }
};

[[maybe_unused]] const bool registered =
    RegisterAdapter<ui::TImage>(std::make_unique<ImageAdapter>());

}  // namespace
}  // namespace qtp
