#pragma once
// Shows the parameter table of the source chosen in the parameter window.

namespace pultrix {

enum class SourceChoice { None, ConnectedUnit, File };

// What ShowSourceGrid reaches of the parameter window.
class ParameterGridView {
  public:
    virtual ~ParameterGridView() = default;

    // Hides every in-place cell editor (lists, numbers, times).
    virtual void HideCellEditors() = 0;
    // The checked source button, None when neither is checked.
    virtual SourceChoice CheckedSource() const = 0;
    virtual void SetConnectedGridVisible(bool visible) = 0;
    virtual void SetFileGridVisible(bool visible) = 0;
};

// Hides the editors, then shows the checked source's table and hides the other; with no source
// checked the tables stay as they are.
void ShowSourceGrid(ParameterGridView& view);

}  // namespace pultrix
