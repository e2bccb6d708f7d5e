/*
 * Switches which parameter table is visible to match the checked source button, after closing any
 * open cell editor.
 */
#include "pultrix/parameters/ShowSourceGrid.h"

namespace pultrix {

void ShowSourceGrid(ParameterGridView& view) {
    // Editors are hidden even when no source is checked.
    view.HideCellEditors();
    switch (view.CheckedSource()) {
        case SourceChoice::File:
            view.SetConnectedGridVisible(false);
            view.SetFileGridVisible(true);
            break;
        case SourceChoice::ConnectedUnit:
            view.SetConnectedGridVisible(true);
            view.SetFileGridVisible(false);
            break;
        case SourceChoice::None:
            break;
    }
}

}  // namespace pultrix
