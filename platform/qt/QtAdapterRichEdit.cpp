// Rich edit: a document editor; what the user types becomes the model's text with CR LF line
// ends, and the model's text replaces the widget's only when it differs, so the caret stays.
#include <QPlainTextEdit>

#include "platform/gfx/QtAnsiText.h"
#include "platform/gfx/QtFont.h"
#include "platform/qt/QtControlAdapter.h"
#include "platform/ui/RichEdit.h"

namespace qtp {
namespace {

QString ModelToWidget(const std::string& text) {
    QString shown = gfx::AnsiToQString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

std::string WidgetToModel(QString text) {
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return gfx::QStringToAnsi(text);
}

class RichEditAdapter : public AdapterOf<ui::TRichEdit, QPlainTextEdit> {
    void Hook(ui::TRichEdit& edit, QPlainTextEdit& widget, AdapterHost& host) const override {
        widget.setLineWrapMode(QPlainTextEdit::NoWrap);
        QObject::connect(
            &widget, &QPlainTextEdit::textChanged, &host.Receiver(), [&edit, &widget, &host] {
                if (ModelToWidget(edit.Text()) == widget.toPlainText())
                    return;  // the model's own text arriving
                host.UserInput(&edit,
                               [&] { edit.UserSetText(WidgetToModel(widget.toPlainText())); });
            });
    }
    void Show(ui::TRichEdit& edit, QPlainTextEdit& widget, ui::Change change,
              AdapterHost&) const override {
        if (change == ui::Change::Text) {
            const QString text = ModelToWidget(edit.Text());
            if (widget.toPlainText() != text)
                widget.setPlainText(text);
        } else if (change == ui::Change::Style) {
            widget.setReadOnly(edit.ReadOnly());
        }
    }
    void Background(ui::TRichEdit& edit, QPlainTextEdit& widget) const override {
        SetRole(widget, QPalette::Base, gfx::ToQColor(edit.Color()));
    }
};

[[maybe_unused]] const bool registered =
    RegisterAdapter<ui::TRichEdit>(std::make_unique<RichEditAdapter>());

}  // namespace
}  // namespace qtp
