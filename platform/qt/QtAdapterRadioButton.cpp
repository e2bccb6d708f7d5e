// Radio button: the model keeps one choice per parent, so the widget is not auto-exclusive.
#include <QRadioButton>

#include "platform/gfx/QtAnsiText.h"
#include "platform/qt/QtControlAdapter.h"
#include "platform/ui/StdControls.h"

namespace qtp {
namespace {

class RadioButtonAdapter : public AdapterOf<ui::TRadioButton, QRadioButton> {
    QRadioButton* Make(ui::TRadioButton&, QWidget* parent, AdapterHost&) const override {
        auto* radio = new QRadioButton(parent);
        radio->setAutoExclusive(false);
        return radio;
    }
    void Hook(ui::TRadioButton& radio, QRadioButton& widget, AdapterHost& host) const override {
        QObject::connect(&widget, &QRadioButton::clicked, &host.Receiver(), [&radio, &host] {
            host.UserInput(&radio, [&radio] { radio.UserClick(); });
            // A click on the checked button unchecks the widget; the model's button stays checked.
            host.Resync(&radio, ui::Change::State);
        });
    }
    void Show(ui::TRadioButton& radio, QRadioButton& widget, ui::Change change,
              AdapterHost&) const override {
        if (change == ui::Change::Text)
            widget.setText(gfx::AnsiToQString(radio.Caption()));
        else if (change == ui::Change::State)
            widget.setChecked(radio.Checked());
    }
};

[[maybe_unused]] const bool registered =
    RegisterAdapter<ui::TRadioButton>(std::make_unique<RadioButtonAdapter>());

}  // namespace
}  // namespace qtp
