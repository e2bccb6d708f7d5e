#pragma once
// Where a drive operation shows its progress: a caption, the newest line of text, and whether
// the display is shown. The progress dialog implements it on the screen; code that runs without
// one passes null.

namespace korvane {

class TXResId;

class ProgressSink {
  public:
    virtual ~ProgressSink() = default;

    // Empties the lines and names the operation.
    virtual void SetCaption(const TXResId& text) = 0;
    // Shows `text` as the newest line and counts one step.
    virtual void SetText(const TXResId& text) = 0;
    virtual void SetVisible(bool visible) = 0;
    // Puts the display in front of a message that covered it.
    virtual void BringToFront() = 0;
};

}  // namespace korvane
