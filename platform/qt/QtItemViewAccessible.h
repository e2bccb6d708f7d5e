#pragma once
// The toolkit's item views (a list box, the list a combo box opens, the file list of the file
// dialog) as assistive tools read them: a table of the items the view shows, with a cell for
// every item, that answers every row and column a client asks for. The toolkit's own interface
// gives no cell for a position outside its model or on an empty list, and the desktop's
// accessibility bridge uses that missing cell at once (for the extents of a cell, its selection
// and its row header), which ends the program.

namespace qtp {

// Makes the accessible interfaces of list views and tree views (their top-level rows, the file
// dialog's list) those of this file. Once is enough; later calls do nothing.
void InstallItemViewAccessibles();

}  // namespace qtp
