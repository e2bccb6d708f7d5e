// Combo box: a choice from the list or, in the DropDown style, free text. The model hears of the
// list opening first, so its handler can rebuild the entries before they show; it opens on the
// choice shown, also in a box that takes free text. The arrow keys in the closed list step the
// model's choice (`TComboBox::UserStep`); where keys only move it, a typed letter steps it too,
// to the first entry it begins, and Enter is the model's alone (its window's key handler), not
// the toolkit's choice. Every move of the choice is told to assistive tools as the toolkit tells
// a new choice, and a move the user makes in the closed box, and the list's opening, tell the
// entry it comes to (SayEntry). Assistive tools read it by its label (QtFieldAccessible.h).
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWheelEvent>
#include <optional>

#include "platform/gfx/QtAnsiText.h"
#include "platform/gfx/QtFont.h"
#include "platform/qt/QtControlAdapter.h"
#include "platform/qt/QtFieldAccessible.h"
#include "platform/qt/QtQuietField.h"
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
          step_(std::move(step)) {
        connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (index != stepping_ && UserIsInTheClosedBox())
                SayEntryLater(false);
        });
    }
    void showPopup() override {
        beforePopup_();
        QComboBox::showPopup();
        // The toolkit tells of the list that took the focus, not of the entry it stands on.
        SayEntryLater(true);
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!model_.KeysChoose()) {
            if (const std::optional<int> index = StepTarget(*event)) {
                if (*index >= 0 && *index < count() && *index != model_.ItemIndex())
                    Step(*index);
                event->accept();
                return;
            }
            if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
                event->accept();  // the window's key handler has had it
                return;
            }
            if (IsTypedText(*event)) {
                TypeAhead(event->text());
                event->accept();
                return;
            }
        }
        QComboBox::keyPressEvent(event);
    }

    // Where keys only move the choice, the wheel moves it as the arrows do, one entry a turn,
    // and the choice waits for Enter as theirs does; the toolkit's own step would choose the
    // entry at once. The turn stays with the box: nothing under it scrolls.
    void wheelEvent(QWheelEvent* event) override {
        if (model_.KeysChoose())
            return QComboBox::wheelEvent(event);
        const int turn = event->angleDelta().y();
        const int index = model_.ItemIndex() + (turn > 0 ? -1 : turn < 0 ? 1 : 0);
        if (turn != 0 && index >= 0 && index < count() && index != model_.ItemIndex())
            Step(index);
        event->accept();
    }

  private:
    // A move of the choice the user makes in the closed box (keys, typing, the wheel) changes the
    // text of a box that takes free text: a screen reader follows that text, which names neither
    // the entry nor its place. The entry moved to is told as the list's entry that has the focus,
    // which a screen reader reads with its place in the list; a move of the box's own keys tells
    // it before the text changes, and the text field keeps that change to itself (QuietField), so
    // the entry is heard once, never again bare; another move is told once the text has changed.
    // A change the program makes while the user is elsewhere is not told this way.
    void Step(int index) {
        if (QAccessible::isActive())
            SayEntry(index);
        const QuietField quiet(lineEdit());
        stepping_ = index;
        step_(index);
        stepping_ = -1;
    }
    bool UserIsInTheClosedBox() const {
        const QWidget* focus = QApplication::focusWidget();
        return focus && (focus == this || isAncestorOf(focus)) && !view()->isVisible();
    }
    // Told once the changes of the text are: the list just opened, or the closed box that still
    // has the focus (a move that closed the editor is not told over what the focus came to).
    void SayEntryLater(bool opened) {
        if (!QAccessible::isActive())
            return;
        QMetaObject::invokeMethod(
            this,
            [self = QPointer<DropDownCombo>(this), opened] {
                if (self && (opened ? self->view()->isVisible() : self->UserIsInTheClosedBox()))
                    self->SayEntry(self->currentIndex());
            },
            Qt::QueuedConnection);
    }
    void SayEntry(int row) {
        if (row < 0 || row >= count())
            return;
        QAccessibleEvent entry(view(), QAccessible::Focus);
        entry.setChild(row);
        QAccessible::updateAccessibility(&entry);
    }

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

    // A printable text, as a letter key gives it, neither a shortcut nor a mnemonic.
    static bool IsTypedText(const QKeyEvent& event) {
        return !(event.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) &&
               !event.text().isEmpty() && event.text().at(0).isPrint();
    }
    // A typed text moves the choice as the arrows do: to the first entry that begins, in either
    // case, with the text before the selection followed by `typed`, or else with `typed` alone (a
    // letter typed after a whole entry starts a new search). In a box that takes free text the
    // rest of the entry is selected, so the next letter narrows the search. A text no entry
    // begins with leaves the choice as it was. The line edit's own completion is not used: where
    // its completed text reaches the model depends on the order of the edit's signals, and a
    // completion keeps the typed case, which names no entry.
    void TypeAhead(const QString& typed) {
        QLineEdit* edit = lineEdit();
        const QString before =
            edit ? edit->text().left(edit->hasSelectedText() ? edit->selectionStart()
                                                             : edit->cursorPosition())
                 : QString();
        QString search = before + typed;
        int index = EntryBeginningWith(search);
        if (index < 0 && !before.isEmpty()) {
            search = typed;
            index = EntryBeginningWith(search);
        }
        if (index < 0)
            return;
        // The entry moved to is what is heard; the rest of it selected after the typed text is
        // not told again.
        const QuietField quiet(edit);
        if (index != model_.ItemIndex())
            Step(index);
        if (!edit)
            return;
        const QString entry = itemText(index);
        if (edit->text() != entry)
            edit->setText(entry);
        edit->setSelection(static_cast<int>(entry.size()),
                           static_cast<int>(search.size() - entry.size()));
    }
    int EntryBeginningWith(const QString& text) const {
        for (int i = 0; i < count(); ++i)
            if (itemText(i).startsWith(text, Qt::CaseInsensitive))
                return i;
        return -1;
    }

    ui::TComboBox& model_;
    std::function<void()> beforePopup_;
    std::function<void(int index)> step_;
    int stepping_ = -1;  // the entry a move of the box's keys told already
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
                ShowItems(combo, widget);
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
    // The entries, where they changed: the list opening asks for them each time, and entries
    // put in anew would empty the box's text and show it again, which a screen reader hears.
    static void ShowItems(const ui::TComboBox& combo, QComboBox& widget) {
        const QStringList items = ToQStringList(combo.Items());
        bool same = widget.count() == items.size();
        for (int i = 0; same && i < widget.count(); ++i)
            same = widget.itemText(i) == items[i];
        if (same)
            return;
        widget.clear();
        widget.addItems(items);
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
