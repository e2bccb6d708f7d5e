#pragma once
// Combo boxes, spin edits and one-line edits as assistive tools read them: named by their label,
// not by their value, and labelled by the label that names them wherever it lies in the window;
// their text read and edited through QtLineText.h. The toolkit's own interfaces name a combo box
// by its current text on this platform, find a field's label only among the field's siblings,
// which misses a column heading over a group of rows, give a spin box's field no text and never
// return from the word at the end of a line edit's text.
#include <QPointer>
#include <QWidget>

namespace qtp {

// A field widget of the binding that knows the label naming it (null for none).
class LabelledField {
  public:
    virtual ~LabelledField() = default;
    QWidget* Label() const { return label_; }
    void SetLabel(QWidget* label) { label_ = label; }

  private:
    QPointer<QWidget> label_;
};

// Makes the accessible interfaces of the combo boxes and spin edits that are LabelledFields, and
// of every one-line edit (a spin box's own field is read through its spin box), those of this
// file. Once is enough; later calls do nothing.
void InstallFieldAccessibles();

}  // namespace qtp
