#pragma once
// Number controls: the spin edit, the progress gauge and the slider.

#include <functional>
#include <string>

#include "platform/ui/Control.h"

namespace ui {

class TSpinEdit : public TControl {
  public:
    TSpinEdit(TControl* parent, std::string name);

    // When MaxValue differs from MinValue the value is kept within them.
    int Value() const { return value_; }
    // Runs OnChange when the value changes, by code too (unless code-change events are off).
    void SetValue(int value);
    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }
    void SetMinValue(int value);
    void SetMaxValue(int value);
    int Increment() const { return increment_; }
    void SetIncrement(int step) { increment_ = step; }

    std::function<void()> OnChange;
    void UserSetValue(int value);

  private:
    int Clamp(int value) const;
    bool Store(int value);
    int value_ = 0;
    int min_ = 0;
    int max_ = 0;
    int increment_ = 1;
};

// A horizontal progress bar with its percentage as text.
class TGauge : public TControl {
  public:
    TGauge(TControl* parent, std::string name);
    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }
    void SetMinValue(int value);
    void SetMaxValue(int value);
    int Progress() const { return progress_; }
    // Kept within MinValue and MaxValue.
    void SetProgress(int value);
    // 0 to 100; 0 when the range is empty.
    int PercentDone() const;
    TColor ForeColor() const { return foreColor_; }
    void SetForeColor(TColor color);
    TColor BackColor() const { return backColor_; }
    void SetBackColor(TColor color);
    bool ShowText() const { return showText_; }
    void SetShowText(bool on);

  private:
    int min_ = 0;
    int max_ = 100;
    int progress_ = 0;
    TColor foreColor_ = gfx::clBlack;
    TColor backColor_ = gfx::clWhite;
    bool showText_ = true;
};

// A slider over a range of positions with a ruler of ticks. A vertical one has its lowest
// position at the top.
class TTrackBar : public TControl {
  public:
    TTrackBar(TControl* parent, std::string name, bool vertical);
    bool Vertical() const { return vertical_; }
    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }
    // The range; the position stays where it is until it is set again.
    void SetRange(int min, int max);
    int Position() const { return position_; }
    // Kept within the range; no OnChange.
    void SetPosition(int position);
    // The distance between two ticks of the ruler; 0 shows none.
    int TickFrequency() const { return tickFrequency_; }
    void SetTickFrequency(int every);
    // Whether assistive tools read (and set) the value the bar stands for as Min + Max -
    // Position: a bar whose positions count down from the value it sets.
    bool ReadReversed() const { return readReversed_; }
    void SetReadReversed(bool reversed);

    // Runs only on the user's moves.
    std::function<void()> OnChange;
    void UserSetPosition(int position);

  private:
    bool vertical_;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int tickFrequency_ = 0;
    bool readReversed_ = false;
};

}  // namespace ui
