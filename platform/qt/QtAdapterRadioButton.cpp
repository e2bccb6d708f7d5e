// Radio button: the model keeps one choice per parent, as the auto-exclusive widgets do.
#include <QRadioButton>

#include "platform/gfx/QtAnsiText.h"
#include "platform/qt/QtControlAdapter.h"
#include "platform/ui/StdControls.h"

namespace qtp {
namespace {

class RadioButtonAdapter : public AdapterOf<ui::TRadioButton, QRadioButton> {
    void Hook(ui::TRadioButton& radio, QRadioButton& widget, AdapterHost& host) const override {
        // `toggled` comes with every change, whether by mouse, keyboard or accessibility.
        QObject::connect(&widget, &QRadioButton::toggled, &host.Receiver(),
                         [&radio, &host](bool checked) {
                             host.UserInput(&radio, [&radio, &host, checked] {
                                 if (checked)
                                     radio.UserClick();
                                 // The model may refuse; a lone button may be unchecked by a
                                 // click, which leaves the model's button checked.
                                 host.Resync(&radio, ui::Change::State);
                             });
                         });
    }
    void Show(ui::TRadioButton& radio, QRadioButton& widget, ui::Change change,
              AdapterHost&) const override {
        if (change == ui::Change::Text)
            widget.setText(gfx::AnsiToQString(radio.Caption()));
        else if (change == ui::Change::State) {
            ShowRadioChecked(widget, radio.Checked());
            if (QWidget* parent = widget.parentWidget())
                ShowRadioTabStop(*parent);
        }
    }
};

[[maybe_unused]] const bool registered =
    RegisterAdapter<ui::TRadioButton>(std::make_unique<RadioButtonAdapter>());

}  // namespace
}  // namespace qtp
