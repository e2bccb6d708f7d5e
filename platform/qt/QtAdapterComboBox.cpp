// Combo box: a choice from the list or, in the DropDown style, free text. The model hears of the
// list opening first, so its handler can rebuild the entries before they show; it opens on the
// choice shown, also in a box that takes free text. The arrow keys in the closed list step the
// model's choice (`TComboBox::UserStep`); where keys only move it, Enter is the model's alone
// (its window's key handler), not the toolkit's choice. Every move of the choice is told to
// assistive tools as the toolkit tells a new choice. Assistive tools read it by its label
// (QtFieldAccessible.h).
#include <QComboBox>
#include <QKeyEvent>
#include <optional>

#include "platform/gfx/QtAnsiText.h"
#include "platform/gfx/QtFont.h"
#include "platform/qt/QtControlAdapter.h"
#include "platform/qt/QtFieldAccessible.h"
#include "platform/ui/ListControls.h"

namespace qtp {
namespace {

class DropDownCombo : public QComboBox, public LabelledField {
  public:
    DropDownCombo(QWidget* parent, ui::TComboBox& model, std::function<void()> beforePopup,
                  std::function<void(int index)> step)
        : QComboBox(parent),
          model_(model),
          beforePopup_(std::move(beforePopup)),
          step_(std::move(step)) {}
    void showPopup() override {
        beforePopup_();
        QComboBox::showPopup();
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!model_.KeysChoose()) {
            if (const std::optional<int> index = StepTarget(*event)) {
                if (*index >= 0 && *index < count() && *index != model_.ItemIndex())
                    step_(*index);
                event->accept();
                return;
            }
            if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
                event->accept();  // the window's key handler has had it
                return;
            }
        }
        QComboBox::keyPressEvent(event);
    }

  private:
    // The entry a key that moves the choice of the closed list steps to; none for other keys.
    std::optional<int> StepTarget(const QKeyEvent& event) const {
        if (event.modifiers() & (Qt::AltModifier | Qt::ControlModifier))
            return std::nullopt;
        const int at = model_.ItemIndex();
        switch (event.key()) {
            case Qt::Key_Up:
            case Qt::Key_PageUp:
                return at - 1;
            case Qt::Key_Down:
            case Qt::Key_PageDown:
                return at + 1;
            case Qt::Key_Home:
                return isEditable() ? std::nullopt : std::optional<int>(0);
            case Qt::Key_End:
                return isEditable() ? std::nullopt : std::optional<int>(count() - 1);
            default:
                return std::nullopt;
        }
    }

    ui::TComboBox& model_;
    std::function<void()> beforePopup_;
    std::function<void(int index)> step_;
};

class ComboBoxAdapter : public AdapterOf<ui::TComboBox, QComboBox> {
    QComboBox* Make(ui::TComboBox& combo, QWidget* parent, AdapterHost& host) const override {
        return new DropDownCombo(
            parent, combo,
            [&combo, &host] {
                host.UserInput(&combo, [&combo] { combo.UserDropDown(); });
                host.Resync(&combo, ui::Change::Items);
            },
            [&combo, &host](int index) {
                host.UserInput(&combo, [&] { combo.UserStep(index); });
                host.Resync(&combo, ui::Change::Text);
            });
    }
    void Hook(ui::TComboBox& combo, QComboBox& widget, AdapterHost& host) const override {
        QObject::connect(&widget, &QComboBox::activated, &host.Receiver(),
                         [&combo, &host](int index) {
                             host.UserInput(&combo, [&] { combo.UserSelect(index); });
                         });
        QObject::connect(&widget, &QComboBox::editTextChanged, &host.Receiver(),
                         [&combo, &host, &widget](const QString& text) {
                             if (widget.isEditable())
                                 host.UserInput(
                                     &combo, [&] { combo.UserSetText(gfx::QStringToAnsi(text)); });
                         });
    }
    void Show(ui::TComboBox& combo, QComboBox& widget, ui::Change change,
              AdapterHost&) const override {
        switch (change) {
            case ui::Change::Items:
                widget.clear();
                widget.addItems(ToQStringList(combo.Items()));
                ShowText(combo, widget);
                break;
            case ui::Change::Text:
                ShowText(combo, widget);
                break;
            case ui::Change::State:
                ShowChoice(combo, widget);
                break;
            case ui::Change::Style: {
                const bool editable = combo.Style() == ui::TComboStyle::DropDown;
                if (widget.isEditable() != editable) {
                    widget.setEditable(editable);
                    if (editable)
                        widget.setInsertPolicy(QComboBox::NoInsert);
                }
                break;
            }
            default:
                break;
        }
    }
    void Background(ui::TComboBox& combo, QComboBox& widget) const override {
        SetRole(widget, QPalette::Base, gfx::ToQColor(combo.Color()));
    }
    // The choice: a box that takes free text opens its list on the entry it shows too (a text that
    // is no entry leaves the list where it was). The toolkit tells assistive tools of the new
    // choice; the entry's text, which the model's text change follows, shows with it.
    static void ShowChoice(ui::TComboBox& combo, QComboBox& widget) {
        if (!widget.isEditable())
            widget.setCurrentIndex(combo.ItemIndex());
        else if (combo.ItemIndex() >= 0 && combo.ItemIndex() != widget.currentIndex())
            widget.setCurrentIndex(combo.ItemIndex());
    }
    // The choice and, in a box that takes free text, the text; a text already shown is left
    // alone, with the caret and the completion the user is typing with.
    static void ShowText(ui::TComboBox& combo, QComboBox& widget) {
        ShowChoice(combo, widget);
        const QString text = gfx::AnsiToQString(combo.Text());
        if (widget.isEditable() && widget.currentText() != text)
            widget.setEditText(text);
    }
};

[[maybe_unused]] const bool registered =
    RegisterAdapter<ui::TComboBox>(std::make_unique<ComboBoxAdapter>());

}  // namespace
}  // namespace qtp
