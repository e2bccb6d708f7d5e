#include "platform/qt/QtFieldAccessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

#include "platform/qt/QtLineText.h"

namespace qtp {

namespace {

using Relations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

// A combo box: its value is the text it shows. One the user cannot type into has that text as
// its own (read-only) text too, where a screen reader reads the value of a combo box without a
// text field inside.
class ComboAccessible : public FieldAccessible, public LineFieldText {
  public:
    explicit ComboAccessible(QComboBox* combo) : FieldAccessible(combo, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface && !Combo()->isEditable())
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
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

  protected:
    // No field: the text is read as shown and takes no edits.
    QLineEdit* Field() const override { return nullptr; }
    QString Shown() const override { return Combo()->currentText(); }

  private:
    QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }
};

// A one-line edit: an editable text whose value is its text as shown, with the text of
// LineFieldText.
class LineEditAccessible : public FieldAccessible, public LineFieldText {
  public:
    explicit LineEditAccessible(QLineEdit* edit)
        : FieldAccessible(edit, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (void* text = TextInterfaceCast(type))
            return text;
        return QAccessibleWidget::interface_cast(type);
    }
    // The value is the text as shown: a password field's mask characters, nothing for a field
    // that shows nothing.
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Value)
            return QAccessibleWidget::text(t);
        return Edit()->echoMode() == QLineEdit::NoEcho ? QString() : Edit()->displayText();
    }
    // The text field of a combo box that takes free text has no name of its own (a screen reader
    // reads the name of an empty field as its text): it is labelled by its combo box.
    Relations relations(QAccessible::Relation match) const override {
        Relations found = FieldAccessible::relations(match);
        QComboBox* combo = OwningCombo();
        if (!(match & QAccessible::Label) || !combo)
            return found;
        if (QAccessibleInterface* box = QAccessible::queryAccessibleInterface(combo))
            found.append({box, QAccessible::Label});
        return found;
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value)
            replaceText(0, characterCount(), text);
        else
            QAccessibleWidget::setText(t, text);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = Edit()->isReadOnly();
        s.editable = !Edit()->isReadOnly();
        s.passwordEdit = Edit()->echoMode() != QLineEdit::Normal;
        s.selectableText = true;
        return s;
    }

  protected:
    QLineEdit* Field() const override { return Edit(); }

  private:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
    QComboBox* OwningCombo() const {
        auto* combo = qobject_cast<QComboBox*>(widget()->parentWidget());
        return combo && combo->lineEdit() == widget() ? combo : nullptr;
    }
};

// The field of a spin box: the one line edit among its own children. The spin box's lineEdit() is
// not public, and the spin boxes of the toolkit's own dialogs are none of ours to open it up.
QLineEdit* SpinField(const QAbstractSpinBox& spin) {
    return spin.findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

// Whether `edit` is the field of the spin box it lies in.
bool IsSpinField(QLineEdit& edit) {
    const auto* spin = qobject_cast<const QAbstractSpinBox*>(edit.parent());
    return spin && SpinField(*spin) == &edit;
}

// A spin box, ours or one of the toolkit's own dialogs (a whole or a real number, a date or a
// time): a number's value within its range, and the text, caret and selection of its own field.
// The toolkit's interface answers the text through the toolkit's own line edit text, whose word
// or sentence at the end of the text never returns; a spin box not of ours keeps the name the
// toolkit gives it.
class SpinAccessible : public FieldAccessible,
                       public QAccessibleValueInterface,
                       public LineFieldText {
  public:
    explicit SpinAccessible(QAbstractSpinBox* spin) : FieldAccessible(spin, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        if (void* text = TextInterfaceCast(type))
            return text;
        return QAccessibleWidget::interface_cast(type);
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

    // QSpinBox and QDoubleSpinBox share these properties; a date or time has none (no value, as
    // the toolkit's interface reads it).
    QVariant currentValue() const override { return Spin()->property("value"); }
    void setCurrentValue(const QVariant& value) override {
        if (auto* whole = qobject_cast<QSpinBox*>(Spin())) {
            if (const std::optional<int> within =
                    ValueWithin(value, whole->minimum(), whole->maximum()))
                whole->setValue(*within);
        } else if (auto* real = qobject_cast<QDoubleSpinBox*>(Spin())) {
            if (const std::optional<double> within =
                    NumberWithin(value, real->minimum(), real->maximum()))
                real->setValue(*within);
        }
    }
    QVariant maximumValue() const override { return Spin()->property("maximum"); }
    QVariant minimumValue() const override { return Spin()->property("minimum"); }
    QVariant minimumStepSize() const override { return Spin()->property("singleStep"); }

  protected:
    QLineEdit* Field() const override { return SpinField(*Spin()); }
    bool Editable() const override { return !Spin()->isReadOnly(); }

  private:
    QAbstractSpinBox* Spin() const { return static_cast<QAbstractSpinBox*>(widget()); }
};

}  // namespace

Relations FieldAccessible::relations(QAccessible::Relation match) const {
    Relations found = QAccessibleWidget::relations(match);
    const auto* field = dynamic_cast<const LabelledField*>(widget());
    if (field && field->NamedByWindow())
        found.removeIf([](const auto& relation) { return relation.second & QAccessible::Label; });
    QWidget* label = field ? field->Label() : nullptr;
    if (!(match & QAccessible::Label) || !label)
        return found;
    const QPair<QAccessibleInterface*, QAccessible::Relation> labelled{
        QAccessible::queryAccessibleInterface(label), QAccessible::Label};
    if (labelled.first && !found.contains(labelled))
        found.append(labelled);
    return found;
}

std::optional<double> NumberWithin(const QVariant& value, double min, double max) {
    bool number = false;
    const double wanted = value.toDouble(&number);
    if (!number || std::isnan(wanted))
        return std::nullopt;
    return std::clamp(wanted, min, max);
}

std::optional<int> ValueWithin(const QVariant& value, int min, int max) {
    const std::optional<double> within = NumberWithin(value, min, max);
    if (!within)
        return std::nullopt;
    return std::clamp(int(std::lround(*within)), min, max);
}

// The field inside a spin box is read through the spin box (the toolkit gives the field no text
// of its own).
QAccessibleInterface* MakeFieldAccessible(QObject* object) {
    if (auto* edit = qobject_cast<QLineEdit*>(object))
        return IsSpinField(*edit) ? nullptr : new LineEditAccessible(edit);
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(object))
        return new SpinAccessible(spin);
    if (auto* combo = qobject_cast<QComboBox*>(object);
        combo && dynamic_cast<LabelledField*>(object))
        return new ComboAccessible(combo);
    return nullptr;
}

}  // namespace qtp
