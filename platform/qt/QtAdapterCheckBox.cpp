// Tick box: any user change of the widget's tick (mouse, keyboard, the accessible toggle)
// flips the model's tick and runs its click. A caption left of the box lays the widget out from
// right to left.
#include <QCheckBox>

#include "platform/gfx/QtAnsiText.h"
#include "platform/qt/QtControlAdapter.h"
#include "platform/ui/StdControls.h"

namespace qtp {
namespace {

class CheckBoxAdapter : public AdapterOf<ui::TCheckBox, QCheckBox> {
    void Hook(ui::TCheckBox& check, QCheckBox& widget, AdapterHost& host) const override {
        // `toggled` comes with every change of the tick, `clicked` only with the mouse and keys.
        QObject::connect(&widget, &QCheckBox::toggled, &host.Receiver(),
                         [&check, &host](bool ticked) {
                             host.UserInput(&check, [&check, &host, ticked] {
                                 if (ticked != check.Checked())
                                     check.UserClick();
                                 // A disabled model or its handler may keep another tick.
                                 host.Resync(&check, ui::Change::State);
                             });
                         });
    }
    void Show(ui::TCheckBox& check, QCheckBox& widget, ui::Change change,
              AdapterHost&) const override {
        if (change == ui::Change::Text)
            widget.setText(gfx::AnsiToQString(check.Caption()));
        else if (change == ui::Change::State)
            widget.setChecked(check.Checked());
        else if (change == ui::Change::Style)  // a caption left of the box mirrors the widget
            widget.setLayoutDirection(check.Alignment() == ui::TAlignment::LeftJustify
                                          ? Qt::RightToLeft
                                          : Qt::LeftToRight);
    }
};

[[maybe_unused]] const bool registered =
    RegisterAdapter<ui::TCheckBox>(std::make_unique<CheckBoxAdapter>());

}  // namespace
}  // namespace qtp
