// Spin edit: a number within the model's range; equal bounds mean no range. Assistive tools read
// it by its label (QtFieldAccessible.h).
#include <QSpinBox>
#include <algorithm>
#include <climits>

#include "platform/gfx/QtFont.h"
#include "platform/qt/QtControlAdapter.h"
#include "platform/qt/QtFieldAccessible.h"
#include "platform/ui/ValueControls.h"

namespace qtp {
namespace {

// The LabelledField base lets assistive tools read the spin box by its label; Make builds this
// type.
class SpinEditWidget : public QSpinBox, public LabelledField {
  public:
    using QSpinBox::QSpinBox;
};

class SpinEditAdapter : public AdapterOf<ui::TSpinEdit, QSpinBox> {
    QSpinBox* Make(ui::TSpinEdit&, QWidget* parent, AdapterHost&) const override {
        return new SpinEditWidget(parent);
    }
    void Hook(ui::TSpinEdit& spin, QSpinBox& widget, AdapterHost& host) const override {
        // valueChanged fires for the user's steps and typing, and also when Show's setRange or
        // setValue alters the value.
        QObject::connect(&widget, &QSpinBox::valueChanged, &host.Receiver(),
                         [&spin, &host](int value) {
                             host.UserInput(&spin, [&] { spin.UserSetValue(value); });
                         });
    }
    void Show(ui::TSpinEdit& spin, QSpinBox& widget, ui::Change change,
              AdapterHost&) const override {
        if (change == ui::Change::State) {
            widget.setValue(spin.Value());
        } else if (change == ui::Change::Style) {
            // Equal bounds mean no limit: Min 0 and Max 0 give the whole int range. Otherwise
            // reversed bounds are ordered, so Min 10 and Max 1 give 1 to 10.
            if (spin.MinValue() == spin.MaxValue())
                widget.setRange(INT_MIN, INT_MAX);
            else
                widget.setRange(std::min(spin.MinValue(), spin.MaxValue()),
                                std::max(spin.MinValue(), spin.MaxValue()));
            widget.setSingleStep(spin.Increment());
            // The value is set after the range, because setRange clamps the current value and
            // setValue clamps to the new range.
            widget.setValue(spin.Value());
        }
    }
    void Background(ui::TSpinEdit& spin, QSpinBox& widget) const override {
        SetRole(widget, QPalette::Base, gfx::ToQColor(spin.Color()));
    }
};

[[maybe_unused]] const bool registered =
    RegisterAdapter<ui::TSpinEdit>(std::make_unique<SpinEditAdapter>());

}  // namespace
}  // namespace qtp
