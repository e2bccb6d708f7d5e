// Push button: a click runs the model's click.
#include <QPushButton>

#include "platform/gfx/QtAnsiText.h"
#include "platform/gfx/QtFont.h"
#include "platform/qt/QtControlAdapter.h"
#include "platform/ui/StdControls.h"

namespace qtp {
namespace {

class ButtonAdapter : public AdapterOf<ui::TButton, QPushButton> {
    void Hook(ui::TButton& button, QPushButton& widget, AdapterHost& host) const override {
        // The host's receiver is the connection's context: once it is destroyed, clicks no longer
        // reach the model. Until then, the button and host this lambda refers to must still exist.
        QObject::connect(&widget, &QPushButton::clicked, &host.Receiver(), [&button, &host] {
            host.UserInput(&button, [&button] { button.UserClick(); });
        });
    }
    void Show(ui::TButton& button, QPushButton& widget, ui::Change change,
              AdapterHost&) const override {
        // Only text and style changes reach the widget; any other change leaves it as it was.
        if (change == ui::Change::Text)
            widget.setText(gfx::AnsiToQString(button.Caption()));
        else if (change == ui::Change::Style)
            widget.setDefault(button.Default());
    }
    void Background(ui::TButton& button, QPushButton& widget) const override {
        // The model's colour fills the button role of the widget's own palette.
        SetRole(widget, QPalette::Button, gfx::ToQColor(button.Color()));
    }
};

[[maybe_unused]] const bool registered =
    RegisterAdapter<ui::TButton>(std::make_unique<ButtonAdapter>());

}  // namespace
}  // namespace qtp
