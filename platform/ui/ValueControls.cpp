/*
 * Keeps the spin edit, gauge and track bar within their ranges and tells the widget through Notify
 * which aspect changed: State, Style or Color. Code setters and User* entry points differ. A spin
 * edit changed by code runs OnChange only when FiresOnCode allows, and a track bar changed by code
 * never does. A user change runs OnChange through RunGuarded only when the stored value really
 * changed.
 */
#include "platform/ui/ValueControls.h"

#include <algorithm>

namespace ui {

TSpinEdit::TSpinEdit(TControl* parent, std::string name) : TControl(parent, std::move(name)) {
    SetColor(gfx::clWindow);
}

int TSpinEdit::Clamp(int value) const {
    // Equal bounds mean no range, as with the default 0 and 0, so any value is kept.
    if (max_ == min_)
        return value;
    // The setters do not order the bounds, so the clamp takes the smaller and the larger: with min
    // 10 and max 5, the value 12 becomes 10.
    return std::clamp(value, std::min(min_, max_), std::max(min_, max_));
}

// Returns whether the clamped value differs from the stored one, so callers act only on a real
// change.
bool TSpinEdit::Store(int value) {
    value = Clamp(value);
    if (value == value_)
        return false;
    value_ = value;
    Notify(Change::State);
    return true;
}

void TSpinEdit::SetValue(int value) {
    if (Store(value) && FiresOnCode())
        Fire(OnChange);
}

void TSpinEdit::SetMinValue(int value) {
    min_ = value;
    Notify(Change::Style);
    // Storing the current value again pulls it into the new range and, if that moves it, counts as
    // a code change.
    SetValue(value_);
}

void TSpinEdit::SetMaxValue(int value) {
    max_ = value;
    Notify(Change::Style);
    SetValue(value_);
}

void TSpinEdit::UserSetValue(int value) {
    // A disabled control keeps its value; the State notice lets the widget show the stored value
    // again.
    if (!Enabled()) {
        Notify(Change::State);
        return;
    }
    if (Store(value)) {
        if (OnChange)
            RunGuarded(OnChange);
    } else {
        Notify(Change::State);  // a value outside the range snaps back in the widget
    }
}

TGauge::TGauge(TControl* parent, std::string name) : TControl(parent, std::move(name)) {}

void TGauge::SetMinValue(int value) {
    min_ = value;
    // The progress is pulled into the new range even when min and max cross.
    progress_ = std::clamp(progress_, std::min(min_, max_), std::max(min_, max_));
    Notify(Change::State);
}

void TGauge::SetMaxValue(int value) {
    max_ = value;
    progress_ = std::clamp(progress_, std::min(min_, max_), std::max(min_, max_));
    Notify(Change::State);
}

void TGauge::SetProgress(int value) {
    value = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    if (value == progress_)
        return;
    progress_ = value;
    Notify(Change::State);
}

int TGauge::PercentDone() const {
    if (max_ <= min_)
        return 0;
    // Widening to long long keeps (progress - min) * 100 from overflowing int. Example: min 0, max
    // 200, progress 50 gives 5000 / 200 = 25.
    return static_cast<int>(static_cast<long long>(progress_ - min_) * 100 / (max_ - min_));
}

void TGauge::SetForeColor(TColor color) {
    foreColor_ = color;
    Notify(Change::Color);
}

void TGauge::SetBackColor(TColor color) {
    backColor_ = color;
    Notify(Change::Color);
}

void TGauge::SetShowText(bool on) {
    showText_ = on;
    Notify(Change::Style);
}

TTrackBar::TTrackBar(TControl* parent, std::string name, bool vertical)
    : TControl(parent, std::move(name)), vertical_(vertical) {}

void TTrackBar::SetRange(int min, int max) {
    // The bounds are ordered here, so SetRange(10, 0) gives 0 to 10.
    min_ = std::min(min, max);
    max_ = std::max(min, max);
    Notify(Change::Style);
}

void TTrackBar::SetPosition(int position) {
    Assign(position_, std::clamp(position, min_, max_), Change::State);
}

void TTrackBar::SetTickFrequency(int every) {
    // A negative distance becomes 0, which shows no ticks.
    Assign(tickFrequency_, std::max(every, 0), Change::Style);
}

void TTrackBar::SetReadReversed(bool reversed) {
    Assign(readReversed_, reversed, Change::Style);
}

void TTrackBar::UserSetPosition(int position) {
    if (!Enabled()) {
        Notify(Change::State);
        return;
    }
    // OnChange runs only when Assign reports that the clamped position differs from the stored
    // one.
    if (Assign(position_, std::clamp(position, min_, max_), Change::State) && OnChange)
        RunGuarded(OnChange);
}

}  // namespace ui
