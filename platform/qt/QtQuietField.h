#pragma once
// Keeps a field's text changes from assistive tools while code changes its text on the user's
// behalf, where something else tells of it: a move of a combo box's choice is told as the entry it
// comes to, and a screen reader that also followed the new text of the box's field spoke the
// entry a second time, bare. The field's other events (its focus, its state) still go out, and so
// does every event of every other object. Only for a change of the field's own text: no list
// changes its entries meanwhile (see Pass).

#include <QAccessible>
#include <QPointer>

class QObject;

namespace qtp {

class QuietField {
  public:
    // `field` null: nothing is kept back.
    explicit QuietField(QObject* field);
    ~QuietField();
    QuietField(const QuietField&) = delete;
    QuietField& operator=(const QuietField&) = delete;

  private:
    // The toolkit's update handler while a field is kept quiet: drops the field's text events and
    // passes every other event on as the handler before it would.
    static void Pass(QAccessibleEvent* event);

    static QPointer<QObject> quiet_;
    static QAccessible::UpdateHandler previous_;
    QPointer<QObject> outer_;  // the field a QuietField around this one keeps quiet
    bool installed_ = false;
};

}  // namespace qtp
