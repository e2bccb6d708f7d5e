#include "platform/qt/QtFieldAccessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

namespace qtp {

namespace {

using Relations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

// A field read by its accessible name and labelled by the label that names it.
class FieldAccessible : public QAccessibleWidget {
  public:
    FieldAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    Relations relations(QAccessible::Relation match) const override {
        Relations found = QAccessibleWidget::relations(match);
        const auto* field = dynamic_cast<const LabelledField*>(widget());
        QWidget* label = field ? field->Label() : nullptr;
        if (!(match & QAccessible::Label) || !label)
            return found;
        const QPair<QAccessibleInterface*, QAccessible::Relation> labelled{
            QAccessible::queryAccessibleInterface(label), QAccessible::Label};
        if (labelled.first && !found.contains(labelled))
            found.append(labelled);
        return found;
    }
};

class ComboAccessible : public FieldAccessible {
  public:
    explicit ComboAccessible(QComboBox* combo) : FieldAccessible(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return Combo()->isEditable() ? Combo()->lineEdit()->text() : Combo()->currentText();
        return QAccessibleWidget::text(t);
    }
    // The list of choices, and the text field of a combo box that takes free text.
    int childCount() const override { return Combo()->isEditable() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(Combo()->view());
        if (index == 1 && Combo()->isEditable())
            return QAccessible::queryAccessibleInterface(Combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child && child->object() == Combo()->view())
            return 0;
        if (child && Combo()->isEditable() && child->object() == Combo()->lineEdit())
            return 1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        if (QLineEdit* edit = Combo()->isEditable() ? Combo()->lineEdit() : nullptr;
            edit && QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()).contains(x, y))
            return child(1);
        return nullptr;
    }

    // Pressing the box opens its list, or closes it when open.
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction())
            return;
        if (Combo()->view()->isVisible())
            Combo()->hidePopup();
        else
            Combo()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }
};

// A spin edit: a value within its range, and the text of its field.
class SpinAccessible : public FieldAccessible,
                       public QAccessibleValueInterface,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
  public:
    explicit SpinAccessible(QSpinBox* spin) : FieldAccessible(spin, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        switch (type) {
            case QAccessible::ValueInterface:
                return static_cast<QAccessibleValueInterface*>(this);
            case QAccessible::TextInterface:
                return static_cast<QAccessibleTextInterface*>(this);
            case QAccessible::EditableTextInterface:
                return static_cast<QAccessibleEditableTextInterface*>(this);
            default:
                return QAccessibleWidget::interface_cast(type);
        }
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return Spin()->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = Spin()->isReadOnly();
        s.editable = !Spin()->isReadOnly();
        return s;
    }

    QVariant currentValue() const override { return Spin()->value(); }
    void setCurrentValue(const QVariant& value) override { Spin()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return Spin()->maximum(); }
    QVariant minimumValue() const override { return Spin()->minimum(); }
    QVariant minimumStepSize() const override { return Spin()->singleStep(); }

    // The text is the spin edit's own field's.
    void selection(int index, int* start, int* end) const override {
        Text()->selection(index, start, end);
    }
    int selectionCount() const override { return Text()->selectionCount(); }
    void addSelection(int start, int end) override { Text()->addSelection(start, end); }
    void removeSelection(int index) override { Text()->removeSelection(index); }
    void setSelection(int index, int start, int end) override {
        Text()->setSelection(index, start, end);
    }
    int cursorPosition() const override { return Text()->cursorPosition(); }
    void setCursorPosition(int position) override { Text()->setCursorPosition(position); }
    QString text(int start, int end) const override { return Text()->text(start, end); }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override {
        return Text()->textBeforeOffset(offset, type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override {
        return Text()->textAfterOffset(offset, type, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override {
        return Text()->textAtOffset(offset, type, start, end);
    }
    int characterCount() const override { return Text()->characterCount(); }
    QRect characterRect(int offset) const override { return Text()->characterRect(offset); }
    int offsetAtPoint(const QPoint& point) const override { return Text()->offsetAtPoint(point); }
    void scrollToSubstring(int start, int end) override { Text()->scrollToSubstring(start, end); }
    QString attributes(int offset, int* start, int* end) const override {
        return Text()->attributes(offset, start, end);
    }
    void deleteText(int start, int end) override { EditableText()->deleteText(start, end); }
    void insertText(int offset, const QString& text) override {
        EditableText()->insertText(offset, text);
    }
    void replaceText(int start, int end, const QString& text) override {
        EditableText()->replaceText(start, end, text);
    }

  private:
    QSpinBox* Spin() const { return static_cast<QSpinBox*>(widget()); }
    QAccessibleInterface* Field() const {
        return QAccessible::queryAccessibleInterface(Spin()->findChild<QLineEdit*>());
    }
    QAccessibleTextInterface* Text() const { return Field()->textInterface(); }
    QAccessibleEditableTextInterface* EditableText() const {
        return Field()->editableTextInterface();
    }
};

QAccessibleInterface* FieldAccessibleFactory(const QString&, QObject* object) {
    if (!dynamic_cast<LabelledField*>(object))
        return nullptr;
    if (auto* combo = qobject_cast<QComboBox*>(object))
        return new ComboAccessible(combo);
    if (auto* spin = qobject_cast<QSpinBox*>(object))
        return new SpinAccessible(spin);
    return nullptr;
}

}  // namespace

void InstallFieldAccessibles() {
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(FieldAccessibleFactory);
        return true;
    }();
}

}  // namespace qtp
