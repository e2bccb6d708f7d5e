// Tick box: a click flips the model's tick and runs its click.
#include <QCheckBox>

#include "platform/gfx/QtAnsiText.h"
#include "platform/qt/QtControlAdapter.h"
#include "platform/ui/StdControls.h"

namespace qtp {
namespace {

class CheckBoxAdapter : public AdapterOf<ui::TCheckBox, QCheckBox> {
    void Hook(ui::TCheckBox& check, QCheckBox& widget, AdapterHost& host) const override {
        QObject::connect(&widget, &QCheckBox::clicked, &host.Receiver(), [&check, &host] {
            host.UserInput(&check, [&check] { check.UserClick(); });
        });
    }
    void Show(ui::TCheckBox& check, QCheckBox& widget, ui::Change change,
              AdapterHost&) const override {
        if (change == ui::Change::Text)
            widget.setText(gfx::AnsiToQString(check.Caption()));
        else if (change == ui::Change::State)
            widget.setChecked(check.Checked());
    }
};

[[maybe_unused]] const bool registered =
    RegisterAdapter<ui::TCheckBox>(std::make_unique<CheckBoxAdapter>());

}  // namespace
}  // namespace qtp
