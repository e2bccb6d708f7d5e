#pragma once
// Combo boxes, spin edits and one-line edits as assistive tools read them: named by their label,
// not by their value, and labelled by the label that names them wherever it lies in the window;
// their text read and edited through QtLineText.h. The toolkit's own interfaces name a combo box
// by its current text on this platform, find a field's label only among the field's siblings,
// which misses a column heading over a group of rows, and never return from the word at the end
// of a line edit's or spin box's text: every line edit and spin box the programs show, those of
// the toolkit's own dialogs too, answers through QtLineText.h.
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace qtp {

// A field widget of the binding that knows the label naming it (null for none).
class LabelledField {
  public:
    virtual ~LabelledField() = default;
    QWidget* Label() const { return label_; }
    void SetLabel(QWidget* label) { label_ = label; }
    // Whether its window named the field itself: a field so named is labelled by nothing else
    // (a screen reader speaks a label in place of the name), not even the titled group box
    // around it, whose caption the rows of a column share.
    bool NamedByWindow() const { return namedByWindow_; }
    void SetNamedByWindow(bool named) { namedByWindow_ = named; }

  private:
    QPointer<QWidget> label_;
    bool namedByWindow_ = false;
};

// A field read by its accessible name and labelled by the label that names it (a LabelledField's
// label wherever it lies, besides the label the toolkit finds among its siblings).
class FieldAccessible : public QAccessibleWidget {
  public:
    FieldAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override;
};

// The number an assistive tool's value sets within [min, max]: a value beyond a limit stands at
// that limit; none for a value that is no number (NaN, a text), which changes nothing.
std::optional<double> NumberWithin(const QVariant& value, double min, double max);

// The whole number an assistive tool's value sets within [min, max]: a value beyond a limit
// stands at that limit, a fraction at the nearest whole number; none for a value that is no
// number (NaN, a text), which changes nothing.
std::optional<int> ValueWithin(const QVariant& value, int min, int max);

// The interface of `object` when it is a combo box that is a LabelledField, a spin box (ours, and
// those of the toolkit's own dialogs: numbers, dates and times) or a one-line edit (but a spin
// box's own field, which is read through its spin box), those of this file; else null.
QAccessibleInterface* MakeFieldAccessible(QObject* object);

}  // namespace qtp
