#pragma once
// The binding's one accessibility factory: it gives every widget whose interface the toolkit's
// own would read wrongly the interface of this folder, for the widgets of every window and those
// of the toolkit's own dialogs alike. The binding installs it when it starts, before any widget
// can be asked, so that a dialog shown before any window of ours already reads right.

class QAccessibleInterface;

namespace qtp {

// A widget of the binding that makes its own accessible interface (an image, a label, a string
// grid, a track bar). The factory asks it before anything else.
class OwnAccessible {
  public:
    virtual ~OwnAccessible() = default;
    // A new interface for this widget; the toolkit owns it.
    virtual QAccessibleInterface* MakeAccessible() = 0;
};

// Installs the factory that makes the interfaces of the widgets that are OwnAccessible, of the
// fields (QtFieldAccessible.h) and of the item views (QtItemViewAccessible.h). Once is enough;
// later calls do nothing.
void InstallAccessibleFactory();

}  // namespace qtp
