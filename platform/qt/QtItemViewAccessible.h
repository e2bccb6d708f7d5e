#pragma once
// The toolkit's item views (a list box, the list a combo box opens, the file list of the file
// dialog) as assistive tools read them: a table of the items the view shows, with a cell for
// every item, that answers every row and column a client asks for. The toolkit's own interface
// gives no cell for a position outside its model or on an empty list, and the desktop's
// accessibility bridge uses that missing cell at once (for the extents of a cell, its selection
// and its row header), which ends the program.

class QAccessibleInterface;
class QObject;

namespace qtp {

// The interface of `object` when it is a list view or a tree view (its top-level rows, the file
// dialog's list), that of this file; else null.
QAccessibleInterface* MakeItemViewAccessible(QObject* object);

}  // namespace qtp
