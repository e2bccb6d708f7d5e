// Track bar: a slider with a ruler; a vertical one has its lowest position at the top.
#include <QSlider>

#include "platform/qt/QtControlAdapter.h"
#include "platform/ui/ValueControls.h"

namespace qtp {
namespace {

class TrackBarAdapter : public AdapterOf<ui::TTrackBar, QSlider> {
    QSlider* Make(ui::TTrackBar& bar, QWidget* parent, AdapterHost&) const override {
        auto* slider = new QSlider(bar.Vertical() ? Qt::Vertical : Qt::Horizontal, parent);
        slider->setInvertedAppearance(bar.Vertical());
        slider->setInvertedControls(bar.Vertical());
        slider->setTickPosition(bar.Vertical() ? QSlider::TicksRight : QSlider::TicksBelow);
        return slider;
    }
    void Hook(ui::TTrackBar& bar, QSlider& widget, AdapterHost& host) const override {
        QObject::connect(&widget, &QSlider::valueChanged, &host.Receiver(),
                         [&bar, &host](int value) {
                             host.UserInput(&bar, [&] { bar.UserSetPosition(value); });
                         });
    }
    void Show(ui::TTrackBar& bar, QSlider& widget, ui::Change change, AdapterHost&) const override {
        if (change == ui::Change::Style) {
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
