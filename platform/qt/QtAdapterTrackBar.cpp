// Track bar: a slider with a ruler; a vertical one has its lowest position at the top. Assistive
// tools read the value the bar stands for (`TTrackBar::ReadReversed`) and set it within the
// bar's range.
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QSlider>

#include "platform/qt/QtAccessibleFactory.h"
#include "platform/qt/QtControlAdapter.h"
#include "platform/qt/QtFieldAccessible.h"
#include "platform/ui/ValueControls.h"

namespace qtp {
namespace {

class TrackBarWidget : public QSlider, public LabelledField, public OwnAccessible {
  public:
    explicit TrackBarWidget(QWidget* parent, Qt::Orientation orientation = Qt::Horizontal)
        : QSlider(orientation, parent) {}
    QAccessibleInterface* MakeAccessible() override;
    bool readReversed = false;
};

// The value read is the position, or Min + Max - position for a bar read reversed; a value set
// stands within the range, and one that is no number changes nothing.
class TrackBarAccessible : public FieldAccessible, public QAccessibleValueInterface {
  public:
    explicit TrackBarAccessible(TrackBarWidget* bar) : FieldAccessible(bar, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return QString::number(Read(Bar()->value()));
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return Read(Bar()->value()); }
    void setCurrentValue(const QVariant& value) override {
        if (const std::optional<int> within =
                ValueWithin(value, Bar()->minimum(), Bar()->maximum()))
            Bar()->setValue(Read(*within));
    }
    QVariant maximumValue() const override { return Bar()->maximum(); }
    QVariant minimumValue() const override { return Bar()->minimum(); }
    QVariant minimumStepSize() const override { return Bar()->singleStep(); }

  private:
    TrackBarWidget* Bar() const { return static_cast<TrackBarWidget*>(widget()); }
    // A position as the value read, and back (the reversal is its own inverse).
    int Read(int position) const {
        return Bar()->readReversed ? Bar()->minimum() + Bar()->maximum() - position : position;
    }
};

QAccessibleInterface* TrackBarWidget::MakeAccessible() {
    return new TrackBarAccessible(this);
}

class TrackBarAdapter : public AdapterOf<ui::TTrackBar, TrackBarWidget> {
    TrackBarWidget* Make(ui::TTrackBar& bar, QWidget* parent, AdapterHost&) const override {
        auto* slider = new TrackBarWidget(parent, bar.Vertical() ? Qt::Vertical : Qt::Horizontal);
        slider->setInvertedAppearance(bar.Vertical());
        slider->setInvertedControls(bar.Vertical());
        slider->setTickPosition(bar.Vertical() ? QSlider::TicksRight : QSlider::TicksBelow);
        return slider;
    }
    void Hook(ui::TTrackBar& bar, TrackBarWidget& widget, AdapterHost& host) const override {
        QObject::connect(&widget, &QSlider::valueChanged, &host.Receiver(),
                         [&bar, &host](int value) {
                             host.UserInput(&bar, [&] { bar.UserSetPosition(value); });
                         });
    }
    void Show(ui::TTrackBar& bar, TrackBarWidget& widget, ui::Change change,
              AdapterHost&) const override {
        if (change == ui::Change::Style) {
            widget.readReversed = bar.ReadReversed();
            widget.setRange(bar.MinValue(), bar.MaxValue());
            widget.setTickInterval(bar.TickFrequency());
            widget.setTickPosition(bar.TickFrequency() > 0 ? (bar.Vertical() ? QSlider::TicksRight
                                                                             : QSlider::TicksBelow)
                                                           : QSlider::NoTicks);
            widget.setValue(bar.Position());
        } else if (change == ui::Change::State) {
            widget.setValue(bar.Position());
        }
    }
};

[[maybe_unused]] const bool registered =
    RegisterAdapter<ui::TTrackBar>(std::make_unique<TrackBarAdapter>());

}  // namespace
}  // namespace qtp
