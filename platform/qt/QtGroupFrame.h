#pragma once
// A group box drawn as the windows' pixel layouts expect it: a titled frame's top line runs
// through the middle of its caption, which stands a little in from the left edge over the line,
// so the controls a layout puts a little below the caption lie inside the frame. An untitled
// frame's line is its top edge.
#include <QGroupBox>
#include <QRect>

namespace qtp {

class GroupFrame : public QGroupBox {
  public:
    explicit GroupFrame(QWidget* parent) : QGroupBox(parent) {}
    // The frame's top line and the caption's place, in the box's pixels.
    int FrameLine() const;
    QRect CaptionRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace qtp
