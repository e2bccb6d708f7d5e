// Single-line edit: what the user types becomes the model's text. A password field shows the
// model's mask character for every character typed. A field the keyboard comes to has its text
// selected (EditWidget). Assistive tools read it through QtFieldAccessible.h.
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QProxyStyle>
#include <QStyleFactory>

#include "platform/gfx/QtAnsiText.h"
#include "platform/gfx/QtFont.h"
#include "platform/qt/QtControlAdapter.h"
#include "platform/qt/QtFieldAccessible.h"
#include "platform/qt/QtLineText.h"
#include "platform/ui/StdControls.h"

namespace qtp {
namespace {

// The application's style with a mask character of its own. A field's style lives as long as
// the field.
class MaskStyle : public QProxyStyle {
  public:
    MaskStyle(QChar mask, QWidget& field)
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), mask_(mask) {
        setParent(&field);
    }
    QChar Mask() const { return mask_; }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_LineEdit_PasswordCharacter)
            return mask_.unicode();
        return QProxyStyle::styleHint(hint, option, widget, data);
    }

  private:
    QChar mask_;
};

void ShowMask(char mask, QLineEdit& widget) {
    widget.setEchoMode(mask ? QLineEdit::Password : QLineEdit::Normal);
    if (!mask)
        return;
    const QChar shown = gfx::AnsiToQString(std::string(1, mask)).at(0);
    auto* current = dynamic_cast<MaskStyle*>(widget.style());
    if (current && current->Mask() == shown)
        return;
    widget.setStyle(new MaskStyle(shown, widget));
    delete current;
}

// A field that takes the keyboard focus by Tab, from the program or as its window opens has its
// whole text selected, so that what is typed replaces it; a click puts the caret where it points,
// and a window the user only comes back to keeps the field's caret and selection. A text the
// program sets into a field that has the focus with its whole text selected (or none) is selected
// whole in turn, so a field given the focus before its text opens selected too.
class EditWidget : public QLineEdit, public LabelledField {
  public:
    using QLineEdit::QLineEdit;

    void ShowText(const QString& shown) {
        const bool whole = hasFocus() && selectedText() == text();
        setText(shown);
        if (whole)
            selectAll();
    }

  protected:
    void showEvent(QShowEvent* event) override {
        QLineEdit::showEvent(event);
        opened_ = true;
    }
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        switch (event->reason()) {
            case Qt::TabFocusReason:
            case Qt::BacktabFocusReason:
            case Qt::ShortcutFocusReason:
            case Qt::OtherFocusReason:
                selectAll();
                break;
            case Qt::ActiveWindowFocusReason:
                if (opened_)
                    selectAll();
                break;
            default:
                break;
        }
        opened_ = false;
    }

  private:
    bool opened_ = false;  // shown since the field last took the focus
};

class EditAdapter : public AdapterOf<ui::TEdit, EditWidget> {
    EditWidget* Make(ui::TEdit&, QWidget* parent, AdapterHost&) const override {
        return new EditWidget(parent);
    }
    void Hook(ui::TEdit& edit, EditWidget& widget, AdapterHost& host) const override {
        QObject::connect(
            &widget, &QLineEdit::textEdited, &host.Receiver(), [&edit, &host](const QString& text) {
                host.UserInput(&edit, [&] { edit.UserSetText(gfx::QStringToAnsi(text)); });
            });
    }
    void Show(ui::TEdit& edit, EditWidget& widget, ui::Change change, AdapterHost&) const override {
        if (change == ui::Change::Text) {
            const QString text = gfx::AnsiToQString(edit.Text());
            if (widget.text() != text)  // keeps the cursor while the user types
                widget.ShowText(text);
        } else if (change == ui::Change::Style) {
            widget.setReadOnly(edit.ReadOnly());
            widget.setMaxLength(edit.MaxLength() > 0 ? edit.MaxLength() : kLongestLine);
            ShowMask(edit.PasswordChar(), widget);
        }
    }
    void Background(ui::TEdit& edit, EditWidget& widget) const override {
        SetRole(widget, QPalette::Base, gfx::ToQColor(edit.Color()));
    }
};

[[maybe_unused]] const bool registered =
    RegisterAdapter<ui::TEdit>(std::make_unique<EditAdapter>());

}  // namespace
}  // namespace qtp
