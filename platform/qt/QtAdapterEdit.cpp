// Single-line edit: what the user types becomes the model's text.
#include <QLineEdit>

#include "platform/gfx/QtAnsiText.h"
#include "platform/gfx/QtFont.h"
#include "platform/qt/QtControlAdapter.h"
#include "platform/ui/StdControls.h"

namespace qtp {
namespace {

constexpr int kUnlimitedLength = 32767;

class EditAdapter : public AdapterOf<ui::TEdit, QLineEdit> {
    void Hook(ui::TEdit& edit, QLineEdit& widget, AdapterHost& host) const override {
        QObject::connect(
            &widget, &QLineEdit::textEdited, &host.Receiver(), [&edit, &host](const QString& text) {
                host.UserInput(&edit, [&] { edit.UserSetText(gfx::QStringToAnsi(text)); });
            });
    }
    void Show(ui::TEdit& edit, QLineEdit& widget, ui::Change change, AdapterHost&) const override {
        if (change == ui::Change::Text) {
            const QString text = gfx::AnsiToQString(edit.Text());
            if (widget.text() != text)  // keeps the cursor while the user types
                widget.setText(text);
        } else if (change == ui::Change::Style) {
            widget.setReadOnly(edit.ReadOnly());
            widget.setMaxLength(edit.MaxLength() > 0 ? edit.MaxLength() : kUnlimitedLength);
            widget.setEchoMode(edit.PasswordChar() ? QLineEdit::Password : QLineEdit::Normal);
        }
    }
    void Background(ui::TEdit& edit, QLineEdit& widget) const override {
        SetRole(widget, QPalette::Base, gfx::ToQColor(edit.Color()));
    }
};

[[maybe_unused]] const bool registered =
    RegisterAdapter<ui::TEdit>(std::make_unique<EditAdapter>());

}  // namespace
}  // namespace qtp
