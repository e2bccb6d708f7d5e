// Memo: a multi-line text field; new text keeps the view at its end.
#include <QPlainTextEdit>
#include <QScrollBar>

#include "platform/gfx/QtAnsiText.h"
#include "platform/gfx/QtFont.h"
#include "platform/qt/QtControlAdapter.h"
#include "platform/ui/StdControls.h"

namespace qtp {
namespace {

class MemoAdapter : public AdapterOf<ui::TMemo, QPlainTextEdit> {
    void Show(ui::TMemo& memo, QPlainTextEdit& widget, ui::Change change,
              AdapterHost&) const override {
        if (change == ui::Change::Text) {
            QString text = gfx::AnsiToQString(memo.Text());
            // The model's line ends become LF for the widget: CR LF first, then any lone CR; the
            // other order would turn each CR LF into two line breaks.
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            // Only text that differs is set, so a repeated Text change leaves the caret and scroll
            // position as the user had them.
            if (widget.toPlainText() != text) {
                widget.setPlainText(text);
                // After new text the view moves to its last line.
                widget.verticalScrollBar()->setValue(widget.verticalScrollBar()->maximum());
            }
        } else if (change == ui::Change::Style) {
            widget.setReadOnly(memo.ReadOnly());
        }
    }
    void Background(ui::TMemo& memo, QPlainTextEdit& widget) const override {
        SetRole(widget, QPalette::Base, gfx::ToQColor(memo.Color()));
    }
};

[[maybe_unused]] const bool registered =
    RegisterAdapter<ui::TMemo>(std::make_unique<MemoAdapter>());

}  // namespace
}  // namespace qtp
