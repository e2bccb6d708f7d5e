// Image: paints the model's picture, stretched, centred or at the top left. Assistive tools read
// an image that runs a command when clicked (a tool bar's button) as a button they can press,
// any other as a graphic.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QWidget>

#include "platform/gfx/QtCanvas.h"
#include "platform/qt/QtAccessibleFactory.h"
#include "platform/qt/QtControlAdapter.h"
#include "platform/ui/Image.h"

namespace qtp {
namespace {

class ImageWidget : public QWidget, public OwnAccessible {
  public:
    ImageWidget(ui::TImage& image, QWidget* parent) : QWidget(parent), image_(image) {}

    // The binding, through which a press reaches the model.
    void SetHost(AdapterHost& host) { host_ = &host; }
    // Whether a click runs the model's command, as the adapter last saw it.
    bool Clickable() const { return clickable_; }
    void SetClickable(bool clickable) { clickable_ = clickable; }
    QAccessibleInterface* MakeAccessible() override;
    // A click in the middle of the picture, as the mouse gives one.
    void Press() {
        if (!host_)
            return;
        ui::TImage& image = image_;
        const int x = width() / 2;
        const int y = height() / 2;
        host_->UserInput(&image, [&image, x, y] {
            image.UserMouseDown(ui::TMouseButton::Left, x, y);
            image.UserMouseUp(ui::TMouseButton::Left, x, y);
        });
    }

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
    AdapterHost* host_ = nullptr;
    bool clickable_ = false;
};

class ImageAccessible : public QAccessibleWidget {
  public:
    explicit ImageAccessible(ImageWidget* image) : QAccessibleWidget(image) {}

    QAccessible::Role role() const override {
        return Image()->Clickable() ? QAccessible::Button : QAccessible::Graphic;
    }
    QStringList actionNames() const override {
        if (!Image()->Clickable() || !Image()->isEnabled())
            return {};
        return {pressAction()};
    }
    void doAction(const QString& action) override {
        if (action == pressAction() && Image()->Clickable() && Image()->isEnabled())
            Image()->Press();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    ImageWidget* Image() const { return static_cast<ImageWidget*>(widget()); }
};

QAccessibleInterface* ImageWidget::MakeAccessible() {
    return new ImageAccessible(this);
}

class ImageAdapter : public AdapterOf<ui::TImage, ImageWidget> {
    ImageWidget* Make(ui::TImage& image, QWidget* parent, AdapterHost& host) const override {
        auto* widget = new ImageWidget(image, parent);
        widget->SetHost(host);
        widget->SetClickable(static_cast<bool>(image.OnClick));
        return widget;
    }
    void Show(ui::TImage& image, ImageWidget& widget, ui::Change, AdapterHost&) const override {
        widget.SetClickable(static_cast<bool>(image.OnClick));
    }
    // The picture covers the control; nothing shows through.
    void Background(ui::TImage&, ImageWidget& widget) const override { widget.update(); }
};

[[maybe_unused]] const bool registered =
    RegisterAdapter<ui::TImage>(std::make_unique<ImageAdapter>());

}  // namespace
}  // namespace qtp
