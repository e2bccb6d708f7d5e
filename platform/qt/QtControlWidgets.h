#pragma once
// The widgets the binding needs beyond Qt's own: the string grid and the image control, which
// paint straight from their models, and a combo box that tells its model before the list opens.

#include <QComboBox>
#include <QWidget>
#include <functional>

#include "platform/ui/Image.h"
#include "platform/ui/StringGrid.h"

namespace qtp {

class GridWidget : public QWidget {
  public:
    GridWidget(ui::TStringGrid& grid, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ui::TStringGrid& grid_;
};

class ImageWidget : public QWidget {
  public:
    ImageWidget(ui::TImage& image, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ui::TImage& image_;
};

class DropDownCombo : public QComboBox {
  public:
    DropDownCombo(QWidget* parent, std::function<void()> beforePopup)
        : QComboBox(parent), beforePopup_(std::move(beforePopup)) {}
    void showPopup() override;

  private:
    std::function<void()> beforePopup_;
};

// The virtual key code of a Qt key, 0 for keys the models do not know.
int VirtualKeyOf(int qtKey);

}  // namespace qtp
