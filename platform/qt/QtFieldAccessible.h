#pragma once
// Combo boxes and spin edits as assistive tools read them: named by their label, not by their
// value, and labelled by the label that names them wherever it lies in the window. The toolkit's
// own interfaces name a combo box by its current text on this platform and find a field's label
// only among the field's siblings, which misses a column heading over a group of rows.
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

// Makes the accessible interfaces of the combo boxes and spin edits that are LabelledFields
// those of this file. Once is enough; later calls do nothing.
void InstallFieldAccessibles();

}  // namespace qtp
